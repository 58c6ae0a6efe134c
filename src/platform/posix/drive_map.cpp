// SPDX-License-Identifier: MIT
#include "paths/drive_map.h"
#include "game/game_location.h"
#include "platform/system_drives.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "paths/ascii.h"
#include "platform/posix/drive_sources.h"

namespace corvane::platform {

using game::FindGameOnSystem;
using game::GameLookup;
using paths::Drive;
using paths::DriveMap;
using paths::IsAsciiLetter;
using paths::LowerAscii;

namespace {

namespace fs = std::filesystem;

// The folder itself or one beneath it.
bool IsAtOrBelow(std::string_view path, std::string_view folder) {
  // The character after the prefix must be a slash, so /mnt matches /mnt and /mnt/usb but not
  // /mntx.
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> WinePrefix() {
  std::string prefix;
  // An empty WINEPREFIX counts as unset and falls back to HOME.
  if (const char* env = std::getenv("WINEPREFIX"); env && *env) {
    prefix = env;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    prefix = std::string(home) + "/.wine";
  } else {
    return std::nullopt;
  }
  std::error_code error;
  // A prefix without dosdevices/ gives nothing. A filesystem error does too, and the error_code
  // keeps it from throwing.
  if (!fs::is_directory(fs::path(prefix) / "dosdevices", error)) return std::nullopt;
  return prefix;
}

DriveMap DrivesOfWinePrefix(const std::string& prefix) {
  const fs::path dosdevices = fs::path(prefix) / "dosdevices";
  std::vector<Drive> drives;
  std::error_code error;
  // Iteration stops quietly at the first error. Each entry checks with its own error code, so one
  // bad link is only skipped.
  for (fs::directory_iterator it(dosdevices, error), end; !error && it != end;
       it.increment(error)) {
    // "d:" names a drive; "d::" is the device behind it, no folder.
    const std::string name = it->path().filename().string();
    if (name.size() != 2 || !IsAsciiLetter(name[0]) || name[1] != ':') continue;
    std::error_code linkError;
    // Only links give a drive; a plain file or folder named like "d:" is passed over.
    if (!it->is_symlink(linkError)) continue;
    const fs::path target = fs::read_symlink(it->path(), linkError);
    if (linkError) continue;
    // Canonical where it exists, so that a current folder (always canonical) finds its
    // drive; the rest of a dangling target is kept as written.
    const fs::path absolute = target.is_absolute() ? target : dosdevices / target;
    fs::path root = fs::weakly_canonical(absolute, linkError);
    // When even weakly_canonical fails, the drive is still kept, with its path tidied only
    // lexically and the disk left unread.
    if (linkError) root = absolute.lexically_normal();
    drives.push_back({LowerAscii(name[0]), WithoutTrailingSlashes(root.string())});
  }
  // Sorting by letter and then dropping duplicates leaves one drive per letter: "C:" and "c:" both
  // lower to 'c', and only one of them survives.
  std::sort(drives.begin(), drives.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  drives.erase(std::unique(drives.begin(), drives.end(),
                           [](const Drive& a, const Drive& b) { return a.letter == b.letter; }),
               drives.end());
  return DriveMap(std::move(drives));
}

DriveMap DrivesOfMounts(const MountTable& mounts) {
  std::set<std::string> volumes;
  for (const Mount& mount : mounts.mounts()) {
    // The set keeps each mount point once and orders them bytewise, which fixes the letters.
    // Example: /mnt/b and /media/a give /media/a d: and /mnt/b e:.
    for (std::string_view folder : {"/media", "/run/media", "/mnt"}) {
      if (IsAtOrBelow(mount.mountPoint, folder)) volumes.insert(mount.mountPoint);
    }
  }
  // c: is always the root, whatever else is mounted.
  std::vector<Drive> drives{{'c', "/"}};
  char letter = 'd';
  for (const std::string& volume : volumes) {
    // At most 23 volumes get letters, d through z; any after those are left out.
    if (letter > 'z') break;
    drives.push_back({letter++, volume});
  }
  return DriveMap(std::move(drives));
}

DriveMap MakeSystemDriveMap(const GameLookup& game) {
  // A prefix whose dosdevices gives no drives falls back to the mount table, as does having no
  // prefix.
  if (game.winePrefix) {
    DriveMap drives = DrivesOfWinePrefix(*game.winePrefix);
    if (!drives.drives().empty()) return drives;
  }
  return DrivesOfMounts(MountTable::Load("/proc/self/mountinfo"));
}

DriveMap MakeSystemDriveMap() {
  // The game is looked up afresh to learn which prefix, if any, is in use.
  return MakeSystemDriveMap(FindGameOnSystem());
}

}  // namespace corvane::platform
