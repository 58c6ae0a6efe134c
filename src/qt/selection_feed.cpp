// SPDX-License-Identifier: MIT
#include "qt/selection_feed.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace corvane::qt {

SelectionFeed::SelectionFeed(QAbstractItemView* view, views::RowState& rows, QObject* parent)
    : QObject(parent), rows_(rows) {
  QItemSelectionModel* selection = view->selectionModel();
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // While paused, deltas from Qt's own moves are dropped; the RowState has already
            // changed together with its rows.
            if (paused_) return;
            Apply(deselected, false);
            Apply(selected, true);
          });
  connect(selection, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (paused_) return;
            // Only a top-level row counts; an invalid or child index sets the current row to -1.
            rows_.setCurrent(current.isValid() && !current.parent().isValid() ? current.row() : -1);
          });
}

void SelectionFeed::Apply(const QItemSelection& ranges, bool value) {
  for (const QItemSelectionRange& range : ranges) {
    if (range.parent().isValid()) continue;
    // Unlike SelectionBitmap, the range is not clipped: Mark gets Qt's top and bottom rows as they
    // are.
    rows_.Mark(range.top(), range.bottom(), value);
  }
}

}  // namespace corvane::qt
