// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

namespace corvane::qt {

// A check box that can show the greyed state when the program sets it, but whose
// clicks only ever tick or clear it: a click on a greyed box ticks it.
class TwoStateCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
};

}  // namespace corvane::qt
