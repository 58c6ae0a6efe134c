// SPDX-License-Identifier: MIT
#include "views/row_state.h"

#include <algorithm>

namespace corvane::views {

void RowState::Mark(int first, int last, bool value) {
  // Clipping comes first, so a range wholly outside the rows, or an empty list where last becomes
  // -1, writes nothing.
  first = std::max(first, 0);
  last = std::min(last, count() - 1);
  if (first > last) return;
  std::fill(selected_.begin() + first, selected_.begin() + last + 1, value);
}

void RowState::TakeFocus() {
  if (current_ < 0 && count() > 0) current_ = 0;
}

void RowState::Reset(int count) {
  // A negative count gives no rows.
  selected_.assign(static_cast<std::size_t>(std::max(count, 0)), false);
  current_ = -1;
}

void RowState::Append(int added) {
  selected_.resize(selected_.size() + static_cast<std::size_t>(std::max(added, 0)), false);
}

// One pass however many rows go.
void RowState::Remove(const std::vector<int>& ascending) {
  const std::size_t rows = selected_.size();
  std::size_t kept = 0;
  std::size_t next = 0;
  // newCurrent stays -1 until the old current row is reached, or the first kept row after a
  // removed current one.
  int newCurrent = -1;
  bool currentWent = false;
  for (std::size_t row = 0; row < rows; ++row) {
    if (next < ascending.size() && static_cast<std::size_t>(ascending[next]) == row) {
      if (static_cast<int>(row) == current_) currentWent = true;
      ++next;
      continue;
    }
    // Rows 0..4 with current 2, removing {2, 3}: rows 2 and 3 go and currentWent is set, so row 4,
    // the first kept after them, becomes current at its new position 2.
    if (static_cast<int>(row) == current_ || (currentWent && newCurrent < 0)) {
      newCurrent = static_cast<int>(kept);
    }
    selected_[kept] = selected_[row];
    ++kept;
  }
  selected_.resize(kept);
  // The current row and every row after it went: the new last row takes it, or -1 when kept is 0.
  // A current of -1 never matches and stays -1.
  if (currentWent && newCurrent < 0) newCurrent = static_cast<int>(kept) - 1;
  current_ = newCurrent;
}

}  // namespace corvane::views
