// SPDX-License-Identifier: MIT
#include "qt/chosen_list_model.h"

#include "qt/native_path.h"

namespace corvane::qt {

void ChosenListModel::append(const std::string& text) {
  const int row = static_cast<int>(entries_.size());
  beginInsertRows(QModelIndex(), row, row);
  entries_.push_back(text);
  endInsertRows();
}

// Both bounds are inclusive, so removeRange(2, 4) drops three rows; the range must lie within the
// entries.
void ChosenListModel::removeRange(int first, int last) {
  beginRemoveRows(QModelIndex(), first, last);
  entries_.erase(entries_.begin() + first, entries_.begin() + last + 1);
  endRemoveRows();
}

// Compacts in place, moving each kept row down to index kept: for five rows and ascending {1, 3},
// rows 0, 2 and 4 end at 0, 1 and 2. A duplicate or out-of-order position stalls the match, so
// later positions stay.
void ChosenListModel::removeScattered(const std::vector<int>& ascending) {
  beginResetModel();
  std::size_t kept = 0;
  std::size_t next = 0;
  for (std::size_t row = 0; row < entries_.size(); ++row) {
    if (next < ascending.size() && static_cast<std::size_t>(ascending[next]) == row) {
      ++next;
      continue;
    }
    if (kept != row) entries_[kept] = std::move(entries_[row]);
    ++kept;
  }
  entries_.resize(kept);
  endResetModel();
}

void ChosenListModel::reset(std::vector<std::string> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

// The list is flat: a valid parent has no children.
int ChosenListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant ChosenListModel::data(const QModelIndex& index, int role) const {
  // A row past the end gives an empty variant rather than reading beyond entries_.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return FromNative(entries_[static_cast<std::size_t>(index.row())]);
  }
  return {};
}

}  // namespace corvane::qt
