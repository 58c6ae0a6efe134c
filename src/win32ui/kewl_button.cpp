// SPDX-License-Identifier: MIT
#include "win32ui/kewl_button.h"

#include <commctrl.h>
#include <cwctype>
#include <string>
#include <utility>

#include "win32ui/events.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

namespace {

struct Colors {
  COLORREF face;   // at rest
  COLORREF mouse;  // under the mouse
  COLORREF text;
  COLORREF light;  // bevel, lit edges
  COLORREF dark;   // bevel, shaded edges
  COLORREF litHover;
};

// The same colours as the Linux build's buttons: a saturated blue face with white
// text and a double bevel, or a light face with black text and a single bevel.
const Colors& ColorsOf(Look look) {
  static const Colors blue{RGB(0, 0, 255),     RGB(0, 0, 255), RGB(255, 255, 255),
                           RGB(128, 128, 255), RGB(0, 0, 128), RGB(160, 160, 255)};
  static const Colors face{RGB(236, 233, 216), RGB(192, 192, 192), RGB(0, 0, 0),
                           RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255)};
  return look == Look::BlueButton ? blue : face;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

KewlButton::KewlButton(TopWindow& window, const ControlDesign& design, int id)
    : ChildControl(window, design) {
  set_hwnd(window.CreateChild(*this, L"BUTTON", BS_OWNERDRAW, 0, Wide(design.caption), id));
  SetWindowSubclass(hwnd(), &KewlButton::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

void KewlButton::OnCommand(WORD code) {
  if (code == BN_CLICKED) RaiseFromWin32(Click);
}

bool KewlButton::OnAccessKey(wchar_t character) {
  const std::wstring caption = Wide(design().caption);
  const std::size_t mark = caption.find(L'&');
  if (mark == std::wstring::npos || mark + 1 >= caption.size()) return false;
  if (std::towlower(caption[mark + 1]) != std::towlower(character)) return false;
  return window().ClickButton(design().name);
}

void KewlButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const Colors& colors = ColorsOf(design().look);
  const bool down = (item.itemState & ODS_SELECTED) != 0;
  const bool blue = design().look == Look::BlueButton;
  HDC dc = item.hDC;
  const RECT area = item.rcItem;
  HBRUSH face = CreateSolidBrush(hovered_ ? colors.mouse : colors.face);
  FillRect(dc, &area, face);
  DeleteObject(face);

  // Lit top and left edges, shaded bottom and right ones, swapped while pressed.
  COLORREF lit = blue && hovered_ ? colors.litHover : colors.light;
  COLORREF shade = colors.dark;
  if (down) std::swap(lit, shade);
  const int depth = blue ? 2 : 1;
  HPEN litPen = CreatePen(PS_SOLID, 1, lit);
  HPEN shadePen = CreatePen(PS_SOLID, 1, shade);
  HGDIOBJ oldPen = SelectObject(dc, litPen);
  for (int i = 0; i < depth; ++i) {
    const int left = area.left + i;
    const int top = area.top + i;
    const int right = area.right - 1 - i;
    const int bottom = area.bottom - 1 - i;
    SelectObject(dc, litPen);
    Line(dc, left, top, right, top);
    Line(dc, left, top, left, bottom);
    SelectObject(dc, shadePen);
    Line(dc, left, bottom, right + 1, bottom);
    Line(dc, right, top, right, bottom);
  }
  SelectObject(dc, oldPen);
  DeleteObject(litPen);
  DeleteObject(shadePen);

  RECT text = area;
  if (down) OffsetRect(&text, 1, 1);
  std::wstring caption = Wide(design().caption);
  std::erase(caption, L'&');
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colors.text);
  // The access key is not underlined: an underlined ">" reads as "greater or equal".
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  if (item.itemState & ODS_FOCUS) {
    RECT focus = area;
    InflateRect(&focus, -(depth + 1), -(depth + 1));
    SetTextColor(dc, colors.text);
    SetBkColor(dc, hovered_ ? colors.mouse : colors.face);
    DrawFocusRect(dc, &focus);
  }
}

LRESULT CALLBACK KewlButton::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
  auto* button = reinterpret_cast<KewlButton*>(self);
  switch (message) {
    case WM_MOUSEMOVE:
      if (!button->hovered_) {
        button->hovered_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      button->hovered_ = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_LBUTTONDBLCLK:
      // A quick second click is another click, as on the other buttons of the system.
      return DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &KewlButton::Subclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace corvane::win32ui
