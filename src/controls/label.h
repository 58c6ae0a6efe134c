// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/event.h"

namespace corvane {

class Label {
 public:
  virtual ~Label() = default;
  virtual std::string Caption() const = 0;
  virtual void setCaption(const std::string& caption) = 0;

  // Both mouse handlers receive the buttons held, the Shift/Ctrl/Alt state and the position within
  // the label.
  MouseEvent MouseDown;
  MouseEvent MouseMove;
};

}  // namespace corvane
