// SPDX-License-Identifier: MIT
#include "win32ui/win32_label.h"

#include <commctrl.h>
#include <windowsx.h>

#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

Win32Label::Win32Label(TopWindow& window, const ControlDesign& design, int id)
    : ChildControl(window, design) {
  // One line, as designed (cut at the edge rather than wrapped); SS_NOPREFIX: captions
  // are shown as stored; SS_NOTIFY: the label takes the mouse.
  set_hwnd(window.CreateChild(*this, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0,
                              Wide(design.caption), id));
  // The subclass gets this pointer as self and raises the label's mouse events through it. Id 1
  // matches the removal at WM_NCDESTROY.
  SetWindowSubclass(hwnd(), &Win32Label::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

std::string Win32Label::Caption() const {
  return WindowText(hwnd());
}

void Win32Label::setCaption(const std::string& caption) {
  SetWindowTextW(hwnd(), Wide(caption).c_str());
  // Its background is the window's: have it painted afresh under the new text.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

HBRUSH Win32Label::OnColor(HDC dc) {
  const Colours colours = ColoursOf(design().look);
  // The text colour is the look's own when it has one, otherwise the window's.
  SetTextColor(dc, colours.text ? ColorOf(*colours.text) : window().textColour());
  SetBkMode(dc, TRANSPARENT);
  return window().LookThrough(hwnd(), dc);
}

void Win32Label::RaiseMouse(const MouseEvent& event, int button, LPARAM position) {
  // Twips per pixel shrink as the DPI grows. At 192 dpi a pixel is half of kTwipsPerPixel twips.
  const float twips =
      static_cast<float>(kTwipsPerPixel) * 96.0f / static_cast<float>(window().dpi());
  RaiseFromWin32(event, button, ShiftState(), static_cast<float>(GET_X_LPARAM(position)) * twips,
                 static_cast<float>(GET_Y_LPARAM(position)) * twips);
}

LRESULT CALLBACK Win32Label::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
  auto* label = reinterpret_cast<Win32Label*>(self);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Left is raised as 1, right as 2 and middle as 4.
      const int button = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4;
      // Capture keeps WM_MOUSEMOVE arriving while the pointer is outside the label, so a drag goes
      // on being reported.
      SetCapture(hwnd);
      label->RaiseMouse(label->MouseDown, button, lParam);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The buttons held during the move come from wParam, so a move can carry several buttons at
      // once.
      label->RaiseMouse(label->MouseMove, ButtonSet(wParam), lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // wParam lists the buttons still down after this release, so the capture is kept until the
      // last held button goes up.
      if (GetCapture() == hwnd && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        ReleaseCapture();
      }
      return 0;
    case WM_SETCURSOR:
      // In the MoveHandle look the label shows the four-way arrow. Returning TRUE keeps the
      // default handler from setting another cursor.
      if (label->design().look == Look::MoveHandle) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &Win32Label::Subclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace corvane::win32ui
