// SPDX-License-Identifier: MIT
#include "platform/system_services.h"

namespace corvane::platform {

PlatformServices MakeSystemServices(const DriveMap& drives) {
  return {.registry = MakeSystemRegistry(),
          .driveTypes = MakeSystemDriveTypes(drives),
          .files = MakeSystemListFiles()};
}

}  // namespace corvane::platform
