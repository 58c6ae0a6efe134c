// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "controls/failure.h"
#include "game/game_location.h"
#include "paths/ascii.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/wine_registry.h"
#include "platform/system_drives.h"

namespace corvane::platform {

using game::FindGameOnSystem;
using game::GameLookup;
using paths::Drive;
using paths::DriveMap;
using paths::IsAsciiLetter;
using paths::LowerAscii;

namespace {

// Only a block device gives a number; a missing node or any other kind of file gives nullopt.
std::optional<DeviceNumber> StatDeviceNode(const std::string& node) {
  struct stat status {};
  if (::stat(node.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) return std::nullopt;
  // st_rdev is the device the node stands for, not the device that holds the node.
  return DeviceNumber{major(status.st_rdev), minor(status.st_rdev)};
}

// An unset letter arrives as an empty word and, like any unlisted word, maps to kDriveUnknown,
// which tells the caller to look further.
int CodeOfWineWord(std::string_view word) {
  if (word == "hd") return DriveTypeQuery::kDriveFixed;
  if (word == "cdrom") return DriveTypeQuery::kDriveCdRom;
  if (word == "network") return DriveTypeQuery::kDriveRemote;
  if (word == "ramdisk") return DriveTypeQuery::kDriveRamDisk;
  if (word == "floppy") return DriveTypeQuery::kDriveRemovable;
  return DriveTypeQuery::kDriveUnknown;
}

class SystemDriveTypes final : public DriveTypeQuery {
 public:
  SystemDriveTypes(DriveMap drives, DriveTypeSources sources)
      : drives_(std::move(drives)), sources_(std::move(sources)) {
    // An empty deviceOf is filled with the stat-based lookup, so DriveTypeOfMount always has one
    // to call.
    if (!sources_.deviceOf) sources_.deviceOf = StatDeviceNode;
  }

  int GetDriveTypeA(const std::string& rootPath) override {
    // Only the form "X:\" with an ASCII letter is accepted, such as "d:\". "d:", "d:\x" or "1:\"
    // give kDriveNoRootDir.
    if (rootPath.size() != 3 || !IsAsciiLetter(rootPath[0]) || rootPath.substr(1) != ":\\") {
      return kDriveNoRootDir;
    }
    const char letter = LowerAscii(rootPath[0]);
    // The prefix's registry comes before everything below, even for a letter the drive map lacks.
    if (const int code = CodeOfWineWord(WineWord(letter)); code != kDriveUnknown) return code;
    const std::optional<Drive> drive = drives_.find(letter);
    if (!drive) return kDriveNoRootDir;
    // Wine takes a: and b: for floppies unless told otherwise.
    if (letter == 'a' || letter == 'b') return kDriveRemovable;
    std::error_code error;
    // Canonical, so that the path matches a mount point. A drive root that no longer resolves
    // fails here and gives kDriveNoRootDir.
    const std::filesystem::path root = std::filesystem::canonical(drive->root, error);
    if (error) return kDriveNoRootDir;
    // The mount table is read again on every call, so a mount made since the last query is seen.
    const MountTable mounts = MountTable::Load(sources_.mountInfo);
    const Mount* mount = mounts.MountOf(root.string());
    // A root for which no mount is found counts as fixed.
    if (!mount) return kDriveFixed;
    return DriveTypeOfMount(*mount, sources_.sysfs, sources_.deviceOf);
  }

 private:
  // The prefix's own word for a letter. Wine reads its drive settings once, so do we.
  std::string WineWord(char letter) {
    if (!sources_.systemReg) return {};
    // The registry is read on the first lookup that needs it, then kept for the object's life.
    if (!wineWords_) {
      try {
        wineWords_ = WineRegistry(*sources_.systemReg).DriveTypeWords();
      } catch (const Failure&) {
        wineWords_.emplace();  // an unreadable registry sets no drive types
      }
    }
    const auto word = wineWords_->find(letter);
    // A letter the registry does not mention gives an empty word.
    return word == wineWords_->end() ? std::string() : word->second;
  }

  DriveMap drives_;
  DriveTypeSources sources_;
  // Empty until the registry is first read; a present but empty map means it was read and set
  // nothing.
  std::optional<std::map<char, std::string>> wineWords_;
};

}  // namespace

std::unique_ptr<DriveTypeQuery> MakeDriveTypes(DriveMap drives, DriveTypeSources sources) {
  return std::make_unique<SystemDriveTypes>(std::move(drives), std::move(sources));
}

std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives,
                                                     const GameLookup& game) {
  DriveTypeSources sources;
  // Without a prefix, systemReg stays unset and WineWord never opens a registry.
  if (game.winePrefix) sources.systemReg = *game.winePrefix + "/system.reg";
  return MakeDriveTypes(drives, std::move(sources));
}

std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives) {
  return MakeSystemDriveTypes(drives, FindGameOnSystem());
}

}  // namespace corvane::platform
