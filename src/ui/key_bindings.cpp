// SPDX-License-Identifier: MIT
#include "ui/key_bindings.h"

namespace corvane {

// clang-format off
const std::array<KeyBinding, 5> kKeyBindings{{
    // Enter opens the current folder, and on a file of the single list adds it, as
    // their double-clicks do.
    {ControlKind::FolderList, "", Key::Enter, false, KeyAction::DoubleClick},
    {ControlKind::FileList, "", Key::Enter, false, KeyAction::DoubleClick},
    {ControlKind::FileList, "", Key::A, true, KeyAction::SelectAll},
    {ControlKind::ListBox, "", Key::A, true, KeyAction::SelectAll},
    // Delete in the chosen list does what "<" does, while "<" can be pressed.
    {ControlKind::ListBox, "List1", Key::Delete, false, KeyAction::ClickButton, "KewlButtons5"},
}};
// clang-format on

const KeyBinding* FindKeyBinding(ControlKind kind, std::string_view control, Key key, bool ctrl) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.kind == kind && binding.key == key && binding.ctrl == ctrl &&
        (binding.control.empty() || binding.control == control)) {
      return &binding;
    }
  }
  return nullptr;
}

}  // namespace corvane
