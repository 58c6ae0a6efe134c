// SPDX-License-Identifier: MIT
#include "ui/key_bindings.h"

namespace corvane {

// clang-format off
const std::array<KeyBinding, 6> kKeyBindings{{
    // Enter opens the current folder, and on a file of the single list adds it, as
    // their double-clicks do.
    {ControlKind::FolderList, "", Key::Enter, false, KeyAction::DoubleClick},
    {ControlKind::FileList, "", Key::Enter, false, KeyAction::DoubleClick},
    {ControlKind::FileList, "", Key::A, true, KeyAction::SelectAll},
    {ControlKind::ListBox, "", Key::A, true, KeyAction::SelectAll},
    // Delete in the chosen list does what "<" does, while "<" can be pressed; the row
    // that takes the place of the removed one is selected for the next Delete.
    {ControlKind::ListBox, "List1", Key::Delete, false, KeyAction::ClickButtonThenSelectCurrent,
     "KewlButtons5"},
    // Enter presses a focused button as Space does, as both systems' own buttons do.
    {ControlKind::Button, "", Key::Enter, false, KeyAction::Press},
}};

// The splash waits for a press; keys give one to a user without a mouse. Other
// keys still do nothing there.
const std::array<WindowKeyBinding, 5> kWindowKeyBindings{{
    {"frmSplash", Key::Enter, WindowKeyAction::Continue},
    {"frmSplash", Key::Space, WindowKeyAction::Continue},
    {"frmExt", Key::Enter, WindowKeyAction::ClickButton, "KewlButtons2"},   // "OK"
    {"frmExt", Key::Escape, WindowKeyAction::ClickButton, "KewlButtons1"},  // "Cancel"
    {"Form1", Key::Escape, WindowKeyAction::Close},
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

const WindowKeyBinding* FindWindowKeyBinding(std::string_view window, Key key) {
  for (const WindowKeyBinding& binding : kWindowKeyBindings) {
    if (binding.window == window && binding.key == key) return &binding;
  }
  return nullptr;
}

}  // namespace corvane
