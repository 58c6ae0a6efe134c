// SPDX-License-Identifier: MIT
#pragma once

#include "controls/event.h"

namespace corvane {

// The owner-drawn push button: a click notification and Visible; everything else
// (caption, font, colours) is fixed by the window's design.
class Button {
 public:
  virtual ~Button() = default;
  virtual bool Visible() const = 0;
  virtual void setVisible(bool visible) = 0;

  // One notification per click by the user; a hidden button takes no clicks.
  Event Click;
};

}  // namespace corvane
