// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <commctrl.h>

#include <string_view>
#include <vector>

#include "win32ui/child_control.h"

namespace corvane::win32ui {

// A virtual list view (LVS_OWNERDATA): it keeps no text of its own, asks for the
// rows on screen only, and a count of a million is set at once. Which rows are
// selected is kept here, one bit a row, from the view's change notifications, so
// Selected(i) is O(1) whatever the shape of the selection.
class VirtualList : public ChildControl {
 public:
  VirtualList(TopWindow& window, const ControlDesign& design, int id, bool extendedSelection);

  bool IsSelected(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < selected_.size() &&
           selected_[static_cast<std::size_t>(row)];
  }
  // The row with the focus rectangle, or -1.
  int CurrentRow() const;
  // The count the view shows (it may lag behind AddItem until messages run).
  int ViewCount() const;

  bool OnNotify(NMHDR& header, LRESULT& result) override;
  void OnRelayout(UINT dpi) override;

  // Raised for a double-click on a row and for Enter on the current row.
  virtual void Activated() {}

 protected:
  virtual int RowCount() const = 0;
  virtual std::string_view RowText(int row) const = 0;

  // New rows: every row unselected, none current.
  void ResetRows(int count);
  // Rows appended at the end, unselected; the view learns the count once messages run.
  void AppendRows(int added);
  // Rows removed, the rest keeping selection and the current row.
  void KeepRows(const std::vector<int>& removedAscending);

  bool SelectAll() override;
  bool ActivateCurrent() override;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  void SyncCount();
  void ForgetViewState();
  // Scrolls so that the row is at the top, as far as the view allows.
  void ScrollToTop(int row);
  void FitColumn();
  void Mark(int from, int to, bool value);
  int FindRow(const LVFINDINFOW& find, int start) const;

  std::vector<bool> selected_;
  bool syncPending_ = false;
  bool restoring_ = false;
};

}  // namespace corvane::win32ui
