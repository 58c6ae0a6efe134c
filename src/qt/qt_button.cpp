// SPDX-License-Identifier: MIT
#include "qt/qt_button.h"

#include "qt/events.h"
#include "qt/kewl_button.h"

namespace corvane::qt {

QtButton::QtButton(KewlButton* button) : button_(button) {
  connect(button_, &KewlButton::clicked, this, [this] { RaiseFromQt(Click); });
}

// Visible is the control's own setting, as the window's design holds it: a control
// of a hidden window still reads as visible.
bool QtButton::Visible() const {
  return !button_->isHidden();
}
void QtButton::setVisible(bool visible) {
  button_->setVisible(visible);
}

}  // namespace corvane::qt
