// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/list_box.h"
#include "win32ui/virtual_list.h"

namespace corvane::win32ui {

// corvane::ListBox (the chosen list) over a virtual list view with extended
// selection; the names live here, in order.
class Win32ListBox : public VirtualList, public ListBox {
 public:
  Win32ListBox(TopWindow& window, const ControlDesign& design, int id);

  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::string_view List(int index) const override;
  bool Selected(int index) const override { return IsSelected(index); }
  bool Visible() const override { return Shown(); }
  void setVisible(bool visible) override { Show(visible); }

  void AddItem(const std::string& text) override;
  void RemoveItem(int index) override;
  void RemoveItems(const std::vector<int>& ascending) override;
  void Clear() override;

 protected:
  int RowCount() const override { return ListCount(); }
  std::string_view RowText(int row) const override {
    return entries_[static_cast<std::size_t>(row)];
  }

 private:
  void CheckIndex(int index) const;

  std::vector<std::string> entries_;
};

}  // namespace corvane::win32ui
