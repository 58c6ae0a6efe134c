// SPDX-License-Identifier: MIT
#pragma once

#include "controls/event.h"
#include "controls/failure.h"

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

// What every check box does with a value it is given: only the three states exist.
inline void RefuseValueOutOfRange(int value) {
  if (value < 0 || value > 2) throw Failure("Invalid property value");
}

}  // namespace corvane
