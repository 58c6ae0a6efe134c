// SPDX-License-Identifier: MIT
#include "qt/qt_check_box.h"

#include "controls/failure.h"
#include "qt/events.h"
#include "qt/two_state_check_box.h"

namespace corvane::qt {

QtCheckBox::QtCheckBox(TwoStateCheckBox* box) : box_(box) {
  // clicked comes from the user's clicks and not from setCheckState, so setValue raises no Click.
  connect(box_, &TwoStateCheckBox::clicked, this, [this] { RaiseFromQt(Click); });
}

// Qt's three states map to 0, 1 and 2; the trailing return covers a state outside the enum.
int QtCheckBox::Value() const {
  switch (box_->checkState()) {
    case Qt::Unchecked:
      return 0;
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
  }
  return 0;
}

void QtCheckBox::setValue(int value) {
  // RefuseValueOutOfRange is called before the switch, which changes nothing for values other than
  // 0, 1 and 2.
  RefuseValueOutOfRange(value);
  switch (value) {
    case 0:
      box_->setCheckState(Qt::Unchecked);
      break;
    case 1:
      box_->setCheckState(Qt::Checked);
      break;
    case 2:
      box_->setCheckState(Qt::PartiallyChecked);
      break;
  }
}

}  // namespace corvane::qt
