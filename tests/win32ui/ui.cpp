// SPDX-License-Identifier: MIT
#include "ui.h"

#include <commctrl.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "win32ui/text.h"
#include "win32ui/win32_windows.h"

namespace corvane::uitest {

// Each of the five rounds handles what is queued, then Sleep(0) yields to other threads, such as a
// WhenShown helper. Messages posted while one round is handled are picked up by a later round.
void Pump() {
  for (int round = 0; round < 5; ++round) {
    win32ui::PumpMessages();
    Sleep(0);
  }
}

namespace {

// Posted input carries no key state, so the thread's keyboard state is set instead, and handlers
// that call GetKeyState see Ctrl or Shift as held. The high bit 0x80 means down; both the generic
// and the left key codes are set.
void SetKeys(bool ctrl, bool shift) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_LCONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_LSHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

}  // namespace

void ClickAt(HWND control, POINT at, WPARAM keys) {
  SetKeys((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, where);
  PostMessageW(control, WM_LBUTTONUP, keys, where);
  Pump();
  // Releases the keys again once the messages are handled, so later input does not see them held.
  SetKeys(false, false);
}

void Click(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  // Clicks the centre of the client area: a 100 by 20 client gives (50, 10).
  ClickAt(control, POINT{client.right / 2, client.bottom / 2});
}

void DoubleClickAt(HWND control, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(control, WM_LBUTTONUP, 0, where);
  // Follows the order Windows uses for a double click: down, up, double-click, up.
  PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessageW(control, WM_LBUTTONUP, 0, where);
  Pump();
}

void PressKey(HWND control, UINT virtualKey, bool ctrl) {
  SetFocus(control);
  SetKeys(ctrl, false);
  PostMessageW(control, WM_KEYDOWN, virtualKey, 1);
  // Bits 30 and 31 mark the key as previously down and being released; the low word is a repeat
  // count of 1.
  PostMessageW(control, WM_KEYUP, virtualKey, 0xC0000001);
  Pump();
  SetKeys(false, false);
}

POINT ListViewRow(HWND view, int row) {
  // Scrolls the row into view first, so the rectangle lies inside the visible area.
  ListView_EnsureVisible(view, row, FALSE);
  RECT rect{};
  // LVM_GETITEMRECT reads which part to measure from rect.left. The point is 8 pixels in from the
  // row's left edge, at its vertical middle.
  rect.left = LVIR_BOUNDS;
  SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return POINT{rect.left + 8, (rect.top + rect.bottom) / 2};
}

POINT ListBoxRow(HWND box, int row) {
  // Scrolls the row to the top so its rectangle is on screen; the point is 40 pixels in.
  SendMessageW(box, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
  RECT rect{};
  SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return POINT{rect.left + 40, (rect.top + rect.bottom) / 2};
}

RECT RectInParent(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // Converts both corners from screen to the parent's client coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Text(HWND window) {
  return win32ui::WindowText(window);
}

HWND FindShown(DWORD thread, const std::wstring& caption, const wchar_t* windowClass, HWND skip) {
  // A capture-less lambda converts to the plain callback type, so the search state travels through
  // LPARAM instead.
  struct Search {
    const std::wstring& caption;
    const wchar_t* windowClass;
    HWND skip;
    HWND found = nullptr;
  } search{caption, windowClass, skip};
  EnumThreadWindows(
      thread,
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        // Returning TRUE continues the enumeration; FALSE stops at the first match.
        if (hwnd == s.skip || !IsWindowVisible(hwnd)) return TRUE;
        wchar_t name[256] = {};
        GetClassNameW(hwnd, name, 256);
        // A null class accepts any class.
        if (s.windowClass && lstrcmpW(name, s.windowClass) != 0) return TRUE;
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (!s.caption.empty() && s.caption != text) return TRUE;
        s.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindChild(HWND parent, const wchar_t* windowClass) {
  struct Search {
    const wchar_t* windowClass;
    HWND found = nullptr;
  } search{windowClass};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t name[256] = {};
        GetClassNameW(hwnd, name, 256);
        // Compares class names without regard to case and searches all descendants, not only
        // direct children.
        if (lstrcmpiW(name, s.windowClass) != 0 || !IsWindowVisible(hwnd)) return TRUE;
        s.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void TypeInto(HWND edit, const std::wstring& text) {
  // Selects everything, so the first character replaces the old text.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t character : text) SendMessageW(edit, WM_CHAR, character, 1);
}

void PressButton(HWND dialog, int id) {
  // Posted rather than sent, so a button that opens a modal loop does not block the caller.
  PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

WhenShown::WhenShown(std::wstring caption, std::function<void(HWND)> act) {
  const DWORD thread = GetCurrentThreadId();
  // The lambda captures this, so the object must outlive the thread; the destructor joins. The
  // thread id is the caller's, the one that owns the modal window.
  helper_ = std::thread([this, thread, caption = std::move(caption), act = std::move(act)] {
    // After 20 seconds the helper gives up and found_ stays false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (HWND shown = FindShown(thread, caption, L"#32770")) {
        Sleep(100);  // let it finish laying itself out
        found_ = true;
        act(shown);
        return;
      }
      Sleep(20);
    }
  });
}

// Checks joinable, so calling join() and then the destructor is fine.
void WhenShown::join() {
  if (helper_.joinable()) helper_.join();
}

WhenShown::~WhenShown() {
  join();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(win32ui::Wide(path).c_str(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A failed open leaves in false. An empty existing file gives an empty string, not "<missing>".
  return in ? bytes.str() : "<missing>";
}

void Touch(const std::string& path) {
  // CREATE_ALWAYS truncates an existing file; the handle is closed at once.
  CloseHandle(CreateFileW(win32ui::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                          nullptr));
}

}  // namespace corvane::uitest
