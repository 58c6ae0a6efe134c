// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>

#include "views/rows_view.h"

namespace corvane::qt {

// The rows of a list box or a file list, read from its view: the names stay there as
// the program holds them (file names are the file system's bytes, packed in a shared
// listing) and only the rows a Qt view asks for are converted to text.
class RowsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  RowsModel(const views::RowsView& rows, QObject* parent);

  // The pairs that Qt's views need around a change of the rows, for the view's
  // observer to call.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void BeginAppend(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
  void EndAppend() { endInsertRows(); }
  void BeginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
  void EndRemove() { endRemoveRows(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const views::RowsView& rows_;
};

}  // namespace corvane::qt
