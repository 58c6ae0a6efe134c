// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/services.h"
#include "platform/drive_map.h"
#include "platform/game_location.h"
#include "platform/os.h"

namespace corvane::platform {

// The operating system's registry, drive types and list files (platform/os.h), as the
// program takes them. The form without a lookup looks for the game itself.
PlatformServices MakeSystemServices(const DriveMap& drives, const GameLookup& game);
PlatformServices MakeSystemServices(const DriveMap& drives);

}  // namespace corvane::platform
