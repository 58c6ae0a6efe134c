// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

namespace corvane::win32ui {

// The wait cursor while long work runs on the window's thread; the cursor before it
// comes back at the end of the scope.
class BusyCursor {
 public:
  BusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~BusyCursor() { SetCursor(previous_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace corvane::win32ui
