#pragma once

#include <string>

namespace corvane {

// The drive-type code of a root path such as "C:\": 0 unknown, 1 no volume,
// 2 removable, 3 fixed disk, 4 network, 5 CD-ROM, 6 RAM disk.
class DriveTypeQuery {
 public:
  static constexpr int DRIVE_UNKNOWN = 0;
  static constexpr int DRIVE_NO_ROOT_DIR = 1;
  static constexpr int DRIVE_REMOVABLE = 2;
  static constexpr int DRIVE_FIXED = 3;
  static constexpr int DRIVE_REMOTE = 4;
  static constexpr int DRIVE_CDROM = 5;
  static constexpr int DRIVE_RAMDISK = 6;

  virtual ~DriveTypeQuery() = default;
  virtual int GetDriveType(const std::string& rootPath) = 0;
};

}  // namespace corvane
