// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/list_box.h"
#include "views/list_box_view.h"
#include "win32ui/virtual_list.h"

namespace corvane::win32ui {

// corvane::ListBox (the chosen list) over a virtual list view with extended
// selection, drawing a ListBoxView.
class Win32ListBox : public VirtualList, public ListBox, private views::RowsObserver {
 public:
  Win32ListBox(TopWindow& window, const ControlDesign& design, int id);

  int ListCount() const override { return list_.ListCount(); }
  std::string_view List(int index) const override { return list_.List(index); }
  // The answer comes from the view's row state, which the list view's notifications keep current.
  bool Selected(int index) const override { return list_.Selected(index); }
  bool Visible() const override { return Shown(); }
  void setVisible(bool visible) override { Show(visible); }

  // The list view learns of the new row through RowsAppended, once messages run.
  void AddItem(const std::string& text) override { list_.AddItem(text); }
  void RemoveItem(int index) override { list_.RemoveItem(index); }
  // The indices must be ascending, because the view passes them on to RowsRemoved and then to
  // KeepRows.
  void RemoveItems(const std::vector<int>& ascending) override { list_.RemoveItems(ascending); }
  void Clear() override { list_.Clear(); }

 protected:
  views::RowsView& rowsView() override { return list_; }
  const views::RowsView& rowsView() const override { return list_; }

 private:
  // Each view change maps to one VirtualList step. A reset clears the selection and the current
  // row. An append updates the count later. A removal restores what RowState kept.
  void RowsReset() override { ResetRows(); }
  void RowsAppended(int, int) override { AppendRows(); }
  void RowsRemoved(const std::vector<int>& ascending) override { KeepRows(ascending); }

  // The view owns the items and their selection; the list view holds neither.
  views::ListBoxView list_;
};

}  // namespace corvane::win32ui
