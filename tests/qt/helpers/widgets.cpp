// SPDX-License-Identifier: MIT
#include "qt/helpers/widgets.h"

#include <QTest>

namespace corvane::qttest {

// Reads column 0 of each of the model's rows by its display data, rows scrolled out of sight
// included.
QStringList Rows(const QAbstractItemView* view) {
  QStringList rows;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    rows << model->data(model->index(row, 0)).toString();
  }
  return rows;
}

// Aims at the centre of the row's rect; the row must lie inside the viewport for that point to hit
// it.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                    view->visualRect(view->model()->index(row, 0)).center());
}

void Click(const QWidget* window, const char* name) {
  QTest::mouseClick(Find(window, name), Qt::LeftButton);
}

}  // namespace corvane::qttest
