// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/program.h"
#include "controls/cursor.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "win32ui/events.h"
#include "win32ui/win32_services.h"
#include "win32ui/win32_windows.h"

namespace corvane::win32ui {

// The program (app/program.h) over this system's services and the Win32 windows:
// what wWinMain runs, and what the end-to-end test and the benchmarks run the same
// way. Win32 supplies its windows, message box, screen and diagnostics; the cursor
// is the platform's GetCursorPos.
struct SystemProgram {
  SystemProgram();
  ~SystemProgram();

  const paths::DriveMap drives;
  // One lister for both file lists, so a folder change reads the folder once.
  const std::unique_ptr<listing::Lister> lister;
  const std::unique_ptr<Cursor> cursor;
  Win32MessageBox messages;
  Win32Screen screen;
  Win32Diagnostics log;
  Program program;
  Win32Windows& windows;
  App& app;
};

// Process-wide set-up before the first window: common controls 6 and COM on this
// thread (WIC, the accessibility annotations, the Save As dialog). Every program
// that shows the windows calls it first.
void SetUpProcess();

}  // namespace corvane::win32ui
