// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "platform/system_drives.h"
#include "platform/system_lister.h"
#include "win32ui/win32_windows.h"

namespace corvane::uitest {

// The Win32 windows over this system's drives and one lister, without the logic.
struct Toolkit {
  paths::DriveMap drives = platform::MakeSystemDriveMap();
  std::unique_ptr<listing::Lister> lister = platform::MakeSystemLister();
  win32ui::Win32Windows windows{drives, *lister};
};

}  // namespace corvane::uitest
