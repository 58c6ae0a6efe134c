// SPDX-License-Identifier: MIT
#include "qt/folder_delegate.h"

#include "qt/folder_model.h"

namespace corvane::qt {

namespace {

// Depth times kIndent pixels: a level 3 row is indented 36 pixels, a level 0 row not at all.
int IndentOf(const QModelIndex& index) {
  return index.data(FolderModel::kLevelRole).toInt() * FolderDelegate::kIndent;
}

}  // namespace

void FolderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  // Only a copy's left edge moves, so the style draws the icon and text starting at the indent.
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(option.rect.left() + IndentOf(index));
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize FolderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Widens the base hint by the same indent, so the view leaves room for the shifted text.
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  return QSize(size.width() + IndentOf(index), size.height());
}

}  // namespace corvane::qt
