// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/drive_type.h"
#include "paths/drive_map.h"
#include "platform/posix/mount_table.h"

namespace corvane::platform {

// Where drive letters and their types come from on Linux: a Wine prefix when there is
// one, the mount table otherwise.

// The Wine prefix in use: $WINEPREFIX, else $HOME/.wine, when it holds dosdevices/.
std::optional<std::string> WinePrefix();

// The letters of a prefix's dosdevices/ links ("c:" -> "../drive_c"), each with the
// link's target made absolute; a dangling link keeps its letter.
paths::DriveMap DrivesOfWinePrefix(const std::string& prefix);

// c: is /, and the volumes mounted under /media, /run/media and /mnt take d:, e:, ...
// in the order of their mount points.
paths::DriveMap DrivesOfMounts(const MountTable& mounts);

// What the drive-type query reads, so tests can hand it fixtures.
struct DriveTypeSources {
  std::optional<std::string> systemReg;  // a Wine prefix's registry, whose drive types come first
  std::string mountInfo = "/proc/self/mountinfo";
  std::string sysfs = "/sys";
  DeviceOfNode deviceOf;  // the device number of a /dev/ node; stat() when empty
};

std::unique_ptr<DriveTypeQuery> MakeDriveTypes(paths::DriveMap drives, DriveTypeSources sources);

}  // namespace corvane::platform
