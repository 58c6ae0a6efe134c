// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace corvane::uitest {

// Acting on the program's windows as a user would, in the test's own thread: mouse
// presses and keys go to the control as messages and run through the program's
// message handling before the call returns.

// Handles every message waiting, a few rounds.
void Pump();
// A press and release of the left button at a point of a control's client area; keys
// held: MK_CONTROL, MK_SHIFT.
void ClickAt(HWND control, POINT at, WPARAM keys = 0);
void Click(HWND control);
void DoubleClickAt(HWND control, POINT at);
// A key pressed on a control with the focus, Ctrl held or not.
void PressKey(HWND control, UINT virtualKey, bool ctrl = false);
// The centre of a list view's or list box's row.
POINT ListViewRow(HWND view, int row);
POINT ListBoxRow(HWND box, int row);
// The rectangle of a control in its window's client coordinates.
RECT RectInParent(HWND control);
std::string Text(HWND window);

// Answers a modal window of this process from another thread, as a user would, once
// it shows: found by its caption among the top-level windows of the test's thread.
// Wait for the helper with join() after the blocking call returned.
class WhenShown {
 public:
  WhenShown(std::wstring caption, std::function<void(HWND)> act);
  ~WhenShown();
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;
  bool found() const { return found_; }
  void join();

 private:
  std::thread helper_;
  bool found_ = false;
};

// The first visible top-level window of a thread with a caption (any, when empty)
// and a class ("#32770" for dialogs), other than one to skip; null when none shows.
HWND FindShown(DWORD thread, const std::wstring& caption, const wchar_t* windowClass,
               HWND skip = nullptr);
// The first descendant of a window of a class.
HWND FindChild(HWND parent, const wchar_t* windowClass);
// Types text into an edit box, replacing what it holds, one character at a time.
void TypeInto(HWND edit, const std::wstring& text);
// Presses a dialog's button.
void PressButton(HWND dialog, int id);

// A file's bytes, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);
// Makes an empty file (or empties one).
void Touch(const std::string& path);

}  // namespace corvane::uitest
