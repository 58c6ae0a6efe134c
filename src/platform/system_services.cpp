// SPDX-License-Identifier: MIT
#include "platform/system_services.h"

#include "game/game_location.h"
#include "platform/system_drives.h"
#include "platform/system_list_files.h"
#include "platform/system_registry.h"

namespace corvane::platform {

using game::FindGameOnSystem;
using game::GameLookup;
using paths::DriveMap;

// One lookup feeds both the registry and the drive types, so they follow the same choice the
// lookup made; list files do not depend on it.
PlatformServices MakeSystemServices(const DriveMap& drives, const GameLookup& game) {
  return {.registry = MakeSystemRegistry(game),
          .driveTypes = MakeSystemDriveTypes(drives, game),
          .files = MakeSystemListFiles()};
}

// Searches for the game on each call before building the services.
PlatformServices MakeSystemServices(const DriveMap& drives) {
  return MakeSystemServices(drives, FindGameOnSystem());
}

}  // namespace corvane::platform
