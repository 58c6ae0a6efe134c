// SPDX-License-Identifier: MIT
#include "win32ui/events.h"

#include <string>

#include "controls/event_entry.h"
#include "win32ui/text.h"

namespace corvane::win32ui {

// Every event from a window message goes through AtEventEntry with the one shared
// Win32Diagnostics.
void RaiseFromWin32(const Event& event) {
  AtEventEntry(EventDiagnostics(), [&] { Raise(event); });
}

void RaiseFromWin32(const MouseEvent& event, int button, int shift, float x, float y) {
  AtEventEntry(EventDiagnostics(), [&] { Raise(event, button, shift, x, y); });
}

// Bits 1 Shift, 2 Ctrl, 4 Alt, each set when GetKeyState is negative (key down); Ctrl with Alt
// gives 6.
int ShiftState() {
  int state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= 1;
  if (GetKeyState(VK_CONTROL) < 0) state |= 2;
  if (GetKeyState(VK_MENU) < 0) state |= 4;
  return state;
}

// The message's MK_ flags become 1 left, 2 right, 4 middle; left with middle gives 5.
int ButtonSet(WPARAM mouseKeys) {
  int set = 0;
  if (mouseKeys & MK_LBUTTON) set |= 1;
  if (mouseKeys & MK_RBUTTON) set |= 2;
  if (mouseKeys & MK_MBUTTON) set |= 4;
  return set;
}

// Only a debugger's output hears of a skipped step; nothing is shown to the user.
void Win32Diagnostics::Skipped(std::string_view description) {
  OutputDebugStringW(
      Wide("corvane: a step failed and was skipped: " + std::string(description) + "\n").c_str());
}

void Win32Diagnostics::Dropped(std::string_view description) {
  OutputDebugStringW(
      Wide("corvane: an event handler failed: " + std::string(description) + "\n").c_str());
}

Win32Diagnostics& EventDiagnostics() {
  // A function-local static, built on first use and shared by both RaiseFromWin32 overloads.
  static Win32Diagnostics diagnostics;
  return diagnostics;
}

}  // namespace corvane::win32ui
