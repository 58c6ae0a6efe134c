// SPDX-License-Identifier: MIT
#include "qt/two_state_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvane::qt {

void TwoStateCheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TwoStateCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace corvane::qt
