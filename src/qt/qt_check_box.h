// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "controls/check_box.h"

namespace corvane::qt {

class TwoStateCheckBox;

// corvane::CheckBox over a check box: Value 0, 1, 2 for clear, ticked, greyed; Click
// after a user's click changed it, never for setValue.
class QtCheckBox : public QObject, public CheckBox {
 public:
  explicit QtCheckBox(TwoStateCheckBox* box);
  int Value() const override;
  void setValue(int value) override;
  TwoStateCheckBox* widget() const { return box_; }

 private:
  TwoStateCheckBox* box_;
};

}  // namespace corvane::qt
