// SPDX-License-Identifier: MIT
#include "platform/system_services.h"

namespace corvane::platform {

PlatformServices MakeSystemServices(const DriveMap& drives, const GameLookup& game) {
  return {.registry = MakeSystemRegistry(game),
          .driveTypes = MakeSystemDriveTypes(drives, game),
          .files = MakeSystemListFiles()};
}

PlatformServices MakeSystemServices(const DriveMap& drives) {
  return MakeSystemServices(drives, FindGameOnSystem());
}

}  // namespace corvane::platform
