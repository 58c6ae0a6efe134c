// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "controls/button.h"

namespace corvane::qt {

class KewlButton;

// corvane::Button over a KewlButton: Click for each click the button emits.
class QtButton : public QObject, public Button {
 public:
  explicit QtButton(KewlButton* button);
  bool Visible() const override;
  void setVisible(bool visible) override;
  KewlButton* widget() const { return button_; }

 private:
  KewlButton* button_;
};

}  // namespace corvane::qt
