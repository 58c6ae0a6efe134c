// SPDX-License-Identifier: MIT
#include "win32ui/win32_list_box.h"

#include "controls/failure.h"

namespace corvane::win32ui {

Win32ListBox::Win32ListBox(TopWindow& window, const ControlDesign& design, int id)
    : VirtualList(window, design, id, true) {}

std::string_view Win32ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return entries_[static_cast<std::size_t>(index)];
}

void Win32ListBox::AddItem(const std::string& text) {
  entries_.push_back(text);
  AppendRows(1);
}

void Win32ListBox::CheckIndex(int index) const {
  if (index < 0 || index >= ListCount()) throw Failure("Invalid procedure call or argument");
}

void Win32ListBox::RemoveItem(int index) {
  RemoveItems({index});
}

// One pass however many rows go: removing them one by one would move the tail of the
// list once per row.
void Win32ListBox::RemoveItems(const std::vector<int>& ascending) {
  if (ascending.empty()) return;
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    CheckIndex(ascending[i]);
    if (i > 0 && ascending[i] <= ascending[i - 1]) {
      throw Failure("Invalid procedure call or argument");
    }
  }
  std::vector<std::string> kept;
  kept.reserve(entries_.size() - ascending.size());
  std::size_t next = 0;
  for (std::size_t row = 0; row < entries_.size(); ++row) {
    if (next < ascending.size() && static_cast<std::size_t>(ascending[next]) == row) {
      ++next;
      continue;
    }
    kept.push_back(std::move(entries_[row]));
  }
  entries_ = std::move(kept);
  KeepRows(ascending);
}

void Win32ListBox::Clear() {
  entries_.clear();
  ResetRows(0);
}

}  // namespace corvane::win32ui
