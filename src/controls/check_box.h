// SPDX-License-Identifier: MIT
#pragma once

#include "controls/event.h"

namespace corvane {

// Value: 0 not ticked, 1 ticked, 2 greyed (never produced by a user's click).
class CheckBox {
 public:
  virtual ~CheckBox() = default;
  virtual int Value() const = 0;
  virtual void setValue(int value) = 0;

  // Raised after a user's click has changed the value.
  Event Click;
};

}  // namespace corvane
