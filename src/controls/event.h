// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace corvane {

// Events are raised synchronously: the handler has run when the raising call returns.
using Event = std::function<void()>;

// Mouse events carry the button (or the set of buttons held: 1 left, 2 right,
// 4 middle), the Shift/Ctrl/Alt state (1, 2, 4) and the position in the control.
using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;

// The handler runs from a copy, so it may clear or replace its own event, as a
// window's logic does when the handler destroys it.
inline void Raise(const Event& event) {
  if (!event) return;
  const Event handler = event;
  handler();
}

inline void Raise(const MouseEvent& event, int button, int shift, float x, float y) {
  if (!event) return;
  const MouseEvent handler = event;
  handler(button, shift, x, y);
}

}  // namespace corvane
