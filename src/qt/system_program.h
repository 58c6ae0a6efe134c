#pragma once

#include <memory>

#include "app/app.h"
#include "controls/services.h"
#include "platform/drive_map.h"
#include "platform/listing.h"
#include "qt/qt_cursor.h"
#include "qt/qt_message_box.h"
#include "qt/qt_screen.h"
#include "qt/qt_windows.h"

namespace corvane::qt {

// The program over this system's services and the Qt windows: what main() runs,
// and what the end-to-end test and the start probes run the same way.
struct SystemProgram {
  SystemProgram();
  ~SystemProgram();

  const platform::DriveMap drives;
  const std::unique_ptr<RegistryReader> registry;
  const std::unique_ptr<DriveTypeQuery> driveTypes;
  const std::unique_ptr<ListFileSystem> files;
  // One lister for both file lists, so a folder change reads the folder once.
  const std::unique_ptr<platform::Lister> lister;
  // The cursor comes from Qt on every system: its positions are in the same
  // device-independent pixels as the window positions, also on a scaled screen.
  QtCursor cursor;
  QtMessageBox messages;
  QtScreen screen;
  Services services;
  QtWindows windows;
  App app;
};

// Application-wide settings: name, version, and that the program ends through "X"
// only (the splash window is hidden, never closed, while the main window is up). The
// icon comes with the main window, the one window in the taskbar.
void SetUpApplication();

}  // namespace corvane::qt
