// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "views/rows_view.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// A virtual list view (LVS_OWNERDATA) drawing a toolkit-free RowsView: it keeps no
// text of its own, asks for the rows on screen only, and a count of a million is set
// at once. The user's selection and current row go into the view's RowState from the
// list view's change notifications, so Selected(i) is O(1) whatever the shape of the
// selection, and the list view is told again what the RowState keeps when rows go.
class VirtualList : public ChildControl {
 public:
  VirtualList(TopWindow& window, const ControlDesign& design, int id, bool extendedSelection);

  // The count the view shows (it may lag behind AddItem until messages run).
  int ViewCount() const;

  bool OnNotify(NMHDR& header, LRESULT& result) override;
  void OnRelayout(UINT dpi) override;

  // Raised for a double-click on a row and for Enter on the current row.
  virtual void Activated() {}

 protected:
  // The rows drawn; a subclass holds them.
  virtual views::RowsView& rowsView() = 0;
  virtual const views::RowsView& rowsView() const = 0;

  // The view's rows all new: none selected, none current.
  void ResetRows();
  // Rows appended at the end; the list view learns the count once messages run.
  void AppendRows();
  // Rows removed: the list view shows the selection and current row that the view's
  // RowState kept.
  void KeepRows(const std::vector<int>& removedAscending);

  bool SelectAll() override;
  void SelectCurrent() override;
  bool ActivateCurrent() override;

 private:
  int RowCount() const { return rowsView().ListCount(); }
  std::string_view RowText(int row) const { return rowsView().List(row); }
  views::RowState& rowState() { return rowsView().rows(); }
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  void SyncCount();
  void ForgetViewState();
  // Scrolls so that the row is at the top, as far as the view allows.
  void ScrollToTop(int row);
  void FitColumn();
  int FindRow(const LVFINDINFOW& find, int start) const;
  // Runs a change of many rows' state with the view's painting held off: the view
  // would otherwise invalidate each row on its own, a round trip to the window
  // system each, even for rows far off screen.
  void Unpainted(const std::function<void()>& change);

  // Sweeping a selection with the left button held: the rows from the anchor to the
  // row under the mouse take the sweep's value, every other row what it had at the
  // press (none for a plain sweep).
  struct Sweep {
    int anchor = -1;
    int from = -1;  // the rows swept so far
    int to = -1;
    bool value = true;
    std::vector<bool> before;
  };
  bool extended() const;
  int RowAt(int y) const;
  void BeginSweep(int row, WPARAM keys);
  void ExtendSweep(int y);
  void ExtendSweepTo(int row);
  // Every row unselected, in the view and here.
  void ForgetViewSelection();
  void SetViewRow(int row, bool value);

  std::optional<Sweep> sweep_;
  bool syncPending_ = false;
  bool restoring_ = false;
};

}  // namespace corvane::win32ui
