// SPDX-License-Identifier: MIT
#include "qt/rows_model.h"

#include "qt/native_path.h"

namespace corvane::qt {

RowsModel::RowsModel(const views::RowsView& rows, QObject* parent)
    : QAbstractListModel(parent), rows_(rows) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has children, so any valid parent has none.
  return parent.isValid() ? 0 : rows_.ListCount();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  // An invalid index, or a row at or past ListCount, gives an empty QVariant instead of reading
  // past the view.
  if (!index.isValid() || index.row() >= rows_.ListCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return FromNative(rows_.List(index.row()));
  }
  return {};
}

}  // namespace corvane::qt
