// SPDX-License-Identifier: MIT
#include "views/list_box_view.h"

#include "controls/failure.h"

namespace corvane::views {

void ListBoxView::AddItem(const std::string& text) {
  // The new row's index is the count before the append: with 3 entries it is 3, announced as the
  // range 3..3.
  const int row = ListCount();
  if (observer()) observer()->RowsAboutToBeAppended(row, row);
  entries_.push_back(text);
  // entries_ and rows_ grow together, so the RowState's count stays equal to ListCount.
  rows_.Append(1);
  if (observer()) observer()->RowsAppended(row, row);
}

void ListBoxView::RemoveItem(int index) {
  RemoveItems({index});
}

// Removing the rows one by one would move the tail of the list once per row.
void ListBoxView::RemoveItems(const std::vector<int>& ascending) {
  // Nothing to remove means no observer calls at all.
  if (ascending.empty()) return;
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    const int index = ascending[i];
    // The whole list is checked before the observer hears anything, so a bad index anywhere throws
    // with no row gone; {2, 2} or {3, 1} fail the ascending rule.
    if (index < 0 || index >= ListCount() || (i > 0 && index <= ascending[i - 1])) {
      throw Failure("Invalid procedure call or argument");
    }
  }
  if (observer()) observer()->RowsAboutToBeRemoved(ascending);
  std::size_t kept = 0;
  std::size_t next = 0;
  // Compacts in place. Removing {1, 3} from a b c d e keeps a at 0, skips b, moves c to 1, skips d
  // and moves e to 2, then resizes to 3.
  for (std::size_t row = 0; row < entries_.size(); ++row) {
    if (next < ascending.size() && static_cast<std::size_t>(ascending[next]) == row) {
      ++next;
      continue;
    }
    if (kept != row) entries_[kept] = std::move(entries_[row]);
    ++kept;
  }
  entries_.resize(kept);
  // RowState walks the same positions, so selection and the current row stay aligned with the
  // entries.
  rows_.Remove(ascending);
  if (observer()) observer()->RowsRemoved(ascending);
}

void ListBoxView::Clear() {
  AboutToReset();
  entries_.clear();
  rows_.Reset(0);
  DoneReset();
}

}  // namespace corvane::views
