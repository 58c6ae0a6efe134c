// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/event.h"

namespace corvane {

class TextBox {
 public:
  virtual ~TextBox() = default;
  virtual std::string Text() const = 0;
  virtual void setText(const std::string& text) = 0;

  Event Click;
};

}  // namespace corvane
