// SPDX-License-Identifier: MIT
#include "platform/game_location.h"

#include "controls/failure.h"
#include "controls/registry.h"
#include "platform/drive_map.h"
#include "platform/os.h"

namespace corvane::platform {

// Windows has one registry and its own drives: the game is where its installer's
// value says, and a lookup changes nothing else.
GameLookup FindGameOnSystem() {
  GameLookup lookup;
  try {
    std::string folder = MakeSystemRegistry()->RegRead(kGameFolderValue);
    if (!folder.empty()) {
      lookup.game = GameLocation{GameLocation::Install::WindowsRegistry, std::move(folder), {}};
    }
  } catch (const Failure&) {
    // Not installed, or not readable: no game, as the windows see it too.
  }
  return lookup;
}

DriveMap MakeSystemDriveMap(const GameLookup&) {
  return MakeSystemDriveMap();
}

std::unique_ptr<RegistryReader> MakeSystemRegistry(const GameLookup&) {
  return MakeSystemRegistry();
}

std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives, const GameLookup&) {
  return MakeSystemDriveTypes(drives);
}

}  // namespace corvane::platform
