// SPDX-License-Identifier: MIT
#include "qt/folder_model.h"

#include <QApplication>
#include <QStyle>

#include "qt/native_path.h"

namespace corvane::qt {

// folders_ is a reference, so the view must outlive the model; with no application style the icons
// stay null and rows show none.
FolderModel::FolderModel(const views::FolderListView& folders, QObject* parent)
    : QAbstractListModel(parent), folders_(folders) {
  if (QStyle* style = QApplication::style()) {
    open_ = style->standardIcon(QStyle::SP_DirOpenIcon);
    closed_ = style->standardIcon(QStyle::SP_DirClosedIcon);
  }
}

int FolderModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(folders_.rows().size());
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
  // An index beyond the view's current rows returns an empty variant instead of reading past the
  // end.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const paths::FolderTreeEntry& row = folders_.rows()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return FromNative(row.name);
    case Qt::DecorationRole:
      return row.open ? open_ : closed_;
    // The depth FolderDelegate multiplies into its indent.
    case kLevelRole:
      return row.level;
    default:
      return {};
  }
}

}  // namespace corvane::qt
