// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

namespace corvane::views {

// Which rows of a list are selected, one bit a row so that asking about any row is
// O(1) whatever the shape of the selection, and the current row (the one with the
// focus rectangle; -1 for none). Positions outside the rows read as unselected and
// are ignored when written.
class RowState {
 public:
  int count() const { return static_cast<int>(selected_.size()); }
  bool selected(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < selected_.size() &&
           selected_[static_cast<std::size_t>(row)];
  }
  int current() const { return current_; }
  // One flag a row.
  const std::vector<bool>& marks() const { return selected_; }

  // Rows first..last take the value, clipped to the rows there are.
  void Mark(int first, int last, bool value);
  void MarkAll(bool value) { Mark(0, count() - 1, value); }
  void setCurrent(int row) { current_ = row >= 0 && row < count() ? row : -1; }

  // The list takes the focus: a list with rows and none current makes the first
  // current, so the focus shows and the keys have a row to act on.
  void TakeFocus();

  // New rows: none selected, none current.
  void Reset(int count);
  // Rows added at the end, unselected.
  void Append(int added);
  // The rows at the given ascending positions go; the rest move up with their marks
  // and the current row with them. A current row that goes passes to the first row
  // after it that stays, else to the new last row, so that the keys still have a
  // row to act on; none only when no row stays.
  void Remove(const std::vector<int>& ascending);

 private:
  std::vector<bool> selected_;
  int current_ = -1;
};

}  // namespace corvane::views
