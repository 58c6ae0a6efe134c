// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/drive_type.h"
#include "game/game_location.h"
#include "paths/drive_map.h"

// Defined by posix/drive_map.cpp, posix/drive_types.cpp and their win32/ twins.

namespace corvane::platform {

// The drive letters and their folders. Windows: the system's drives, in its order.
// Linux: the dosdevices/ links of the Wine prefix the lookup chose, else c: for / and
// the mounted user volumes after it. The form without a lookup looks for the game
// itself where the drives depend on it.
paths::DriveMap MakeSystemDriveMap(const game::GameLookup& game);
paths::DriveMap MakeSystemDriveMap();

// The type of each drive, as GetDriveType numbers it (4 is network). Windows asks the
// system; Linux takes the Wine prefix's own drive types first, then the mount table.
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const paths::DriveMap& drives,
                                                     const game::GameLookup& game);
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const paths::DriveMap& drives);

}  // namespace corvane::platform
