// SPDX-License-Identifier: MIT
#include "qt/selection_bitmap.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

namespace corvane::qt {

SelectionBitmap::SelectionBitmap(QAbstractItemView* view) : view_(view) {
  QAbstractItemModel* model = view_->model();
  QItemSelectionModel* selection = view_->selectionModel();
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Deselected first, then selected, so a row in both deltas ends up selected.
            Apply(deselected, false);
            Apply(selected, true);
          });
  // A reset or layout change can move or drop any row, so the bits are rebuilt from the whole
  // selection.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { Rebuild(); });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Rebuild(); });
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) return;
            // Inserted rows start unselected: inserting rows 2 to 4 into 5 bits adds 3 false bits
            // at position 2, giving 8.
            bits_.insert(bits_.begin() + first,
                         static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1,
                         false);
          });
  connect(model, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) return;
            // Erasing the removed rows' bits shifts the later rows up together with their indices.
            bits_.erase(bits_.begin() + first, bits_.begin() + last + 1);
          });
  // The first fill makes the bitmap match a view that already has rows or a selection.
  Rebuild();
}

void SelectionBitmap::Apply(const QItemSelection& ranges, bool value) {
  for (const QItemSelectionRange& range : ranges) {
    if (range.parent().isValid()) continue;
    // Ranges are clipped to the bitmap: a range 3 to 9 over 6 rows fills 3 to 5, and a range
    // wholly outside is skipped.
    const int first = std::max(range.top(), 0);
    const int last = std::min(range.bottom(), rows() - 1);
    if (first > last) continue;
    std::fill(bits_.begin() + first, bits_.begin() + last + 1, value);
  }
}

// Walks the selection's ranges once: linear in rows and ranges.
void SelectionBitmap::Rebuild() {
  // Sized to the model's root row count, all unselected, before the current selection is applied.
  bits_.assign(static_cast<std::size_t>(view_->model()->rowCount()), false);
  Apply(view_->selectionModel()->selection(), true);
}

}  // namespace corvane::qt
