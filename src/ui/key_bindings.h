// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/design.h"

namespace corvane {

// The keys the program gives meaning to, beyond what every toolkit's controls do
// by themselves (moving in a list, typing into a text box).
enum class Key { Delete, Enter, A, Space, Escape };

enum class KeyAction {
  ClickButton,  // clicks the button of the same window named by target, while it shows
  SelectAll,    // selects every entry of a list that takes several
  DoubleClick,  // acts as a double-click on the current entry, when there is one
  Press,        // clicks the focused button itself
  // Clicks target as ClickButton does, then selects the list's current row (which
  // the list keeps when its rows go), so that the next press of the key acts again.
  ClickButtonThenSelectCurrent,
};

// A key on every control of a kind, or on the one control of a design name. Enter
// stands for both Return and the keypad's Enter.
struct KeyBinding {
  ControlKind kind;
  std::string_view control;  // empty: every control of the kind
  Key key;
  bool ctrl;
  KeyAction action;
  std::string_view target = {};
};

// Every binding of the program; each toolkit installs exactly these.
extern const std::array<KeyBinding, 6> kKeyBindings;

// The binding of a key on a control, or null.
const KeyBinding* FindKeyBinding(ControlKind kind, std::string_view control, Key key, bool ctrl);

enum class WindowKeyAction {
  ClickButton,  // clicks the window's button named by target
  Close,        // as the window's close box
  Continue,     // the splash's way on: what a press of the mouse on it does
};

// A key on a window, whichever of its controls has the focus, when that control
// leaves the key alone (a control binding comes first; Enter on a focused button
// presses that button).
struct WindowKeyBinding {
  std::string_view window;  // the design name
  Key key;
  WindowKeyAction action;
  std::string_view target = {};
};

extern const std::array<WindowKeyBinding, 5> kWindowKeyBindings;

// The binding of a key (without Ctrl, Alt or Shift) on a window, or null.
const WindowKeyBinding* FindWindowKeyBinding(std::string_view window, Key key);

}  // namespace corvane
