// SPDX-License-Identifier: MIT
#include "win32ui/child_control.h"

#include <optional>

#include "ui/key_bindings.h"
#include "win32ui/layout.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

// Only keys that the key table can bind are mapped; any other key gives nullopt, so OnKeyDown
// returns false and the control handles it.
std::optional<Key> KeyOf(UINT virtualKey) {
  switch (virtualKey) {
    case VK_DELETE:
      return Key::Delete;
    case VK_RETURN:  // the keypad's Enter too: the same key code, extended
      return Key::Enter;
    // The virtual-key code of the A key, with or without Shift; Ctrl is checked separately in
    // OnKeyDown.
    case 'A':
      return Key::A;
    case VK_SPACE:
      return Key::Space;
    case VK_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

bool ChildControl::OnKeyDown(UINT virtualKey) {
  const std::optional<Key> key = KeyOf(virtualKey);
  if (!key) return false;
  // A negative GetKeyState (high bit set) means Ctrl was down when this key message was posted.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // The binding depends on the control's kind and name as well as the key; without one the key is
  // not used.
  const KeyBinding* binding = FindKeyBinding(design_.kind, design_.name, *key, ctrl);
  if (!binding) return false;
  switch (binding->action) {
    case KeyAction::ClickButton:
      return window_.ClickButton(binding->target);
    case KeyAction::Press:
      // Press clicks the button named by this control's own design, not the binding's target.
      return window_.ClickButton(design_.name);
    case KeyAction::ClickButtonThenSelectCurrent:
      // The current row is selected only after the button's click succeeded.
      if (!window_.ClickButton(binding->target)) return false;
      SelectCurrent();
      return true;
    case KeyAction::SelectAll:
      return SelectAll();
    case KeyAction::DoubleClick:
      return ActivateCurrent();
  }
  // Reached only for an action value outside the enum.
  return false;
}

COLORREF ChildControl::PaintRow(const DRAWITEMSTRUCT& item) const {
  const Colours colours = ColoursOf(design_.look);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF background =
      selected ? GetSysColor(COLOR_HIGHLIGHT) : ColorOf(colours.background.value_or(Colour::White));
  // The brush is created for this row and deleted as soon as the row is filled.
  HBRUSH fill = CreateSolidBrush(background);
  FillRect(item.hDC, &item.rcItem, fill);
  DeleteObject(fill);
  // Selected rows use the system's highlight colours; others use the look's colours, with white
  // and black where the look gives none.
  return selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                  : ColorOf(colours.text.value_or(Colour::Black));
}

void ChildControl::DrawRowText(const DRAWITEMSTRUCT& item, RECT label, COLORREF text,
                               std::string_view name) {
  // A transparent background keeps the fill that PaintRow put down behind the text.
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, text);
  const std::wstring wide = Wide(name);
  DrawTextW(item.hDC, wide.c_str(), static_cast<int>(wide.size()), &label,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The focus rectangle covers the whole row, not only the label.
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

HBRUSH ChildControl::LookColours(HDC dc) const {
  const Colours colours = ColoursOf(design_.look);
  const COLORREF background = ColorOf(colours.background.value_or(Colour::White));
  SetBkColor(dc, background);
  SetTextColor(dc, ColorOf(colours.text.value_or(Colour::Black)));
  // WM_CTLCOLOR* needs a brush that stays valid after the return, so it comes from the window and
  // is not deleted at once as in PaintRow.
  return window_.SolidBrush(background);
}

}  // namespace corvane::win32ui
