#include "win32ui/child_control.h"

#include <optional>

#include "ui/key_bindings.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

namespace {

std::optional<Key> KeyOf(UINT virtualKey) {
  switch (virtualKey) {
    case VK_DELETE:
      return Key::Delete;
    case VK_RETURN:  // the keypad's Enter too: the same key code, extended
      return Key::Enter;
    case 'A':
      return Key::A;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool ChildControl::OnKeyDown(UINT virtualKey) {
  const std::optional<Key> key = KeyOf(virtualKey);
  if (!key) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const KeyBinding* binding = FindKeyBinding(design_.kind, design_.name, *key, ctrl);
  if (!binding) return false;
  switch (binding->action) {
    case KeyAction::ClickButton:
      return window_.ClickButton(binding->target);
    case KeyAction::SelectAll:
      return SelectAll();
    case KeyAction::DoubleClick:
      return ActivateCurrent();
  }
  return false;
}

}  // namespace corvane::win32ui
