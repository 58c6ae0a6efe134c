// SPDX-License-Identifier: MIT
#include "qt/two_state_check_box.h"

namespace corvane::qt {

void TwoStateCheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace corvane::qt
