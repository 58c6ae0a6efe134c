// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

namespace corvane::qt {

// Draws a folder list's row indented by its depth.
class FolderDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kIndent = 12;  // pixels a level

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace corvane::qt
