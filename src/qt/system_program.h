// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/program.h"
#include "game/game_location.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "qt/qt_cursor.h"
#include "qt/qt_diagnostics.h"
#include "qt/qt_message_box.h"
#include "qt/qt_screen.h"
#include "qt/qt_windows.h"

namespace corvane::qt {

// The program (app/program.h) over this system's services and the Qt windows: what
// main() runs, and what the end-to-end test and the start probes run the same way.
// Qt supplies its windows, its message box, cursor, screen and diagnostics.
struct SystemProgram {
  SystemProgram();
  ~SystemProgram();

  // Where the game is, looked for once: the drives and the registry follow from it.
  const game::GameLookup game;
  const paths::DriveMap drives;
  // One lister for both file lists, so a folder change reads the folder once.
  const std::unique_ptr<listing::Lister> lister;
  QtCursor cursor;
  QtMessageBox messages;
  QtScreen screen;
  QtDiagnostics log;
  Program program;
  QtWindows& windows;
  App& app;
};

// Application-wide settings: name, version, and that the program ends through "X"
// only (the splash window is hidden, never closed, while the main window is up). The
// icon comes with the main window, the one window in the taskbar.
void SetUpApplication();

}  // namespace corvane::qt
