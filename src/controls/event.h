#pragma once

#include <functional>

namespace corvane {

// Events are raised synchronously: the handler has run when the raising call returns.
using Event = std::function<void()>;

// Mouse events carry the button (or the set of buttons held: 1 left, 2 right,
// 4 middle), the Shift/Ctrl/Alt state (1, 2, 4) and the position in the control.
using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;

inline void Raise(const Event& event) {
  if (event) event();
}

inline void Raise(const MouseEvent& event, int button, int shift, float x, float y) {
  if (event) event(button, shift, x, y);
}

}  // namespace corvane
