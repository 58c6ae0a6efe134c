// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/rows_view.h"

namespace corvane::views {

// A list box's entries, as the program gives them (file names are the file system's
// bytes), with their selection and current row. Removing checks every index first
// and changes nothing when one is wrong; the rows that stay keep their selection and
// the current row.
class ListBoxView final : public RowsView {
 public:
  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::string_view List(int index) const override {
    if (index < 0 || index >= ListCount()) return {};
    return entries_[static_cast<std::size_t>(index)];
  }
  const std::vector<std::string>& entries() const { return entries_; }

  // Appends as the last entry, unselected.
  void AddItem(const std::string& text);
  // Throws Failure "Invalid procedure call or argument" for an index outside the list.
  void RemoveItem(int index);
  // The same for each index, which must ascend without repeats; one pass in all.
  void RemoveItems(const std::vector<int>& ascending);
  void Clear();

 private:
  std::vector<std::string> entries_;
};

}  // namespace corvane::views
