// SPDX-License-Identifier: MIT
#include "qt/folder_model.h"

#include <QApplication>
#include <QStyle>

namespace corvane::qt {

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {
  if (QStyle* style = QApplication::style()) {
    open_ = style->standardIcon(QStyle::SP_DirOpenIcon);
    closed_ = style->standardIcon(QStyle::SP_DirClosedIcon);
  }
}

void FolderModel::setEntries(std::vector<Entry> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

int FolderModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return entry.label;
    case Qt::DecorationRole:
      return entry.open ? open_ : closed_;
    case kLevelRole:
      return entry.level;
    default:
      return {};
  }
}

}  // namespace corvane::qt
