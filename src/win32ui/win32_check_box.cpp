// SPDX-License-Identifier: MIT
#include "win32ui/win32_check_box.h"

#include "controls/failure.h"
#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

Win32CheckBox::Win32CheckBox(TopWindow& window, const ControlDesign& design, int id)
    : ChildControl(window, design) {
  set_hwnd(window.CreateChild(*this, L"BUTTON", BS_3STATE, 0, Wide(design.caption), id));
}

int Win32CheckBox::Value() const {
  switch (SendMessageW(hwnd(), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

void Win32CheckBox::setValue(int value) {
  static constexpr WPARAM kStates[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
  RefuseValueOutOfRange(value);
  SendMessageW(hwnd(), BM_SETCHECK, kStates[value], 0);
}

void Win32CheckBox::OnCommand(WORD code) {
  if (code != BN_CLICKED) return;
  SendMessageW(hwnd(), BM_SETCHECK, Value() == 1 ? BST_UNCHECKED : BST_CHECKED, 0);
  RaiseFromWin32(Click);
}

HBRUSH Win32CheckBox::OnColor(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  return window().LookThrough(hwnd(), dc);
}

}  // namespace corvane::win32ui
