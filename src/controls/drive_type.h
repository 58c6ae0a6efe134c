// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane {

// The drive-type code of a root path such as "C:\": 0 unknown, 1 no volume,
// 2 removable, 3 fixed disk, 4 network, 5 CD-ROM, 6 RAM disk.
class DriveTypeQuery {
 public:
  static constexpr int kDriveUnknown = 0;
  static constexpr int kDriveNoRootDir = 1;
  static constexpr int kDriveRemovable = 2;
  static constexpr int kDriveFixed = 3;
  static constexpr int kDriveRemote = 4;
  static constexpr int kDriveCdRom = 5;
  static constexpr int kDriveRamDisk = 6;

  virtual ~DriveTypeQuery() = default;
  // Named after the system call, whose macro-free name it is on Windows.
  virtual int GetDriveTypeA(const std::string& rootPath) = 0;
};

}  // namespace corvane
