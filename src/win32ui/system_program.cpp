// SPDX-License-Identifier: MIT
#include "win32ui/system_program.h"

#include <commctrl.h>
#include <objbase.h>

#include "platform/system_cursor.h"
#include "platform/system_drives.h"
#include "platform/system_lister.h"
#include "platform/system_services.h"

namespace corvane::win32ui {

// Members initialize in declaration order. The lister's callback reaches program only when it is
// called, since program is built after the lister. Win32Windows is created by a factory, so
// program.windows() is the object cast below.
SystemProgram::SystemProgram()
    : drives(platform::MakeSystemDriveMap()),
      lister(platform::MakeProgramLister(
          drives, [this]() -> DriveTypeQuery& { return program.services().DriveTypes; })),
      cursor(platform::MakeSystemCursor()),
      program(platform::MakeSystemServices(drives),
              {.messages = messages, .cursor = *cursor, .screen = screen, .log = log},
              [this] { return std::make_unique<Win32Windows>(drives, *lister); }),
      windows(static_cast<Win32Windows&>(program.windows())),
      app(program.app()) {}

SystemProgram::~SystemProgram() = default;

void SetUpProcess() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Its result is not checked; WIC's factory relies on COM being set up here.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

}  // namespace corvane::win32ui
