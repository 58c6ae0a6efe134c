// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include "views/folder_list_view.h"

namespace corvane::qt {

// The rows of a folder list, read from its view: the folder's ancestors from its
// drive's root down, the folder itself, then its sub-folders, each with its depth for
// indenting.
class FolderModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kLevelRole = Qt::UserRole + 1;

  FolderModel(const views::FolderListView& folders, QObject* parent);

  // The pair that Qt's views need around a change of the rows.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const views::FolderListView& folders_;
  QIcon open_;
  QIcon closed_;
};

}  // namespace corvane::qt
