// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/drive_map.h"
#include "platform/listing.h"
#include "win32ui/win32_windows.h"

namespace corvane::uitest {

// The Win32 windows over this system's drives and one lister, without the logic.
struct Toolkit {
  platform::DriveMap drives = platform::DriveMap::System();
  std::unique_ptr<platform::Lister> lister = platform::MakeSystemLister();
  win32ui::Win32Windows windows{drives, *lister};
};

}  // namespace corvane::uitest
