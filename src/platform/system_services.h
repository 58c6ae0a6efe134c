// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/services.h"
#include "game/game_location.h"
#include "paths/drive_map.h"

namespace corvane::platform {

// The operating system's registry, drive types and list files (system_registry.h,
// system_drives.h, system_list_files.h), as the
// program takes them. The form without a lookup looks for the game itself.
PlatformServices MakeSystemServices(const paths::DriveMap& drives, const game::GameLookup& game);
PlatformServices MakeSystemServices(const paths::DriveMap& drives);

}  // namespace corvane::platform
