// SPDX-License-Identifier: MIT
#include "win32ui/win32_text_box.h"

#include <commctrl.h>

#include "win32ui/events.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

Win32TextBox::Win32TextBox(TopWindow& window, const ControlDesign& design, int id, bool multiLine)
    : ChildControl(window, design), multiLine_(multiLine) {
  // A multi-line box gets no ES_AUTOHSCROLL, so the EDIT control wraps words at its right edge; a
  // single-line box instead scrolls sideways as the caret passes the edge.
  const DWORD style =
      multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
  set_hwnd(window.CreateChild(*this, L"EDIT", style, WS_EX_CLIENTEDGE, L"", id));
  // No limit beyond memory, as the program's text boxes have.
  SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);
  // The box's own address travels as the subclass data, so Subclass can raise its Click; the id 1
  // must match the one RemoveWindowSubclass uses at WM_NCDESTROY.
  SetWindowSubclass(hwnd(), &Win32TextBox::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

std::string Win32TextBox::Text() const {
  return WindowText(hwnd());
}

void Win32TextBox::setText(const std::string& text) {
  SetWindowTextW(hwnd(), Wide(multiLine_ ? WithCrLf(text) : text).c_str());
}

LRESULT CALLBACK Win32TextBox::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* box = reinterpret_cast<Win32TextBox*>(self);
  if (message == WM_LBUTTONUP) {
    // The default handling runs first, so the edit control has finished with the caret and
    // selection before any Click handler reads the box.
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    RaiseFromWin32(box->Click);
    return result;
  }
  // WM_NCDESTROY is the last message the window gets, so the subclass is removed with the same
  // procedure and id it was set with.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &Win32TextBox::Subclass, 1);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace corvane::win32ui
