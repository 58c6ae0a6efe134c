// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/design.h"

namespace corvane {

// The keys the program gives meaning to, beyond what every toolkit's controls do
// by themselves (moving in a list, typing into a text box).
enum class Key { Delete, Enter, A };

enum class KeyAction {
  ClickButton,  // clicks the button of the same window named by target, while it shows
  SelectAll,    // selects every entry of a list that takes several
  DoubleClick,  // acts as a double-click on the current entry, when there is one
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
extern const std::array<KeyBinding, 5> kKeyBindings;

// The binding of a key on a control, or null.
const KeyBinding* FindKeyBinding(ControlKind kind, std::string_view control, Key key, bool ctrl);

}  // namespace corvane
