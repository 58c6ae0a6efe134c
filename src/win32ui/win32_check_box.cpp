// SPDX-License-Identifier: MIT
#include "win32ui/win32_check_box.h"

#include <commctrl.h>

#include "controls/failure.h"
#include "win32ui/events.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

Win32CheckBox::Win32CheckBox(TopWindow& window, const ControlDesign& design, int id)
    : ChildControl(window, design) {
  // The box-only look creates the BUTTON with an empty caption. Only then is the subclass
  // installed that draws the focus rectangle round the whole client area.
  const bool boxOnly = design.look == Look::CheckOnly;
  set_hwnd(window.CreateChild(*this, L"BUTTON", BS_3STATE, 0,
                              boxOnly ? std::wstring() : Wide(design.caption), id));
  if (boxOnly) {
    // Id 1 here must match the id that RemoveWindowSubclass uses at WM_NCDESTROY.
    SetWindowSubclass(hwnd(), &Win32CheckBox::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
}

LRESULT CALLBACK Win32CheckBox::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      // The default painting runs first, so the focus rectangle is drawn over the finished box
      // instead of being painted over by it.
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      // Without a caption the system draws no focus at all: round the box instead,
      // whether the focus came by mouse or by keyboard.
      if (GetFocus() == hwnd) {
        HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        // DrawFocusRect's dotted pattern depends on the DC's text and background colours, so both
        // are fixed before drawing.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &client);
        ReleaseDC(hwnd, dc);
      }
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A change of focus repaints the box, so WM_PAINT adds or drops the rectangle. FALSE leaves
      // the background unerased.
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &Win32CheckBox::Subclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

int Win32CheckBox::Value() const {
  // BM_GETCHECK is mapped to 0 for clear, 1 for ticked and 2 for greyed. Any other answer counts
  // as 0.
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
  // The array is indexed by value in the order 0, 1, 2, and the range check runs before the index
  // is used.
  static constexpr WPARAM kStates[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
  RefuseValueOutOfRange(value);
  SendMessageW(hwnd(), BM_SETCHECK, kStates[value], 0);
}

void Win32CheckBox::OnCommand(WORD code) {
  if (code != BN_CLICKED) return;
  // BS_3STATE does not change its own state, so the click sets it: ticked becomes clear, and clear
  // or greyed becomes ticked. Click is raised with the new state already set.
  SendMessageW(hwnd(), BM_SETCHECK, Value() == 1 ? BST_UNCHECKED : BST_CHECKED, 0);
  RaiseFromWin32(Click);
}

HBRUSH Win32CheckBox::OnColor(HDC dc) {
  // A transparent text background and the window's LookThrough brush let the window show behind
  // the caption.
  SetBkMode(dc, TRANSPARENT);
  return window().LookThrough(hwnd(), dc);
}

}  // namespace corvane::win32ui
