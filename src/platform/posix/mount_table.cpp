// SPDX-License-Identifier: MIT
#include "platform/posix/mount_table.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;

// Splits on single blanks and drops empty pieces, so runs of blanks yield no empty fields. For "a
// b" the pieces are "a" and "b". The loop runs while start <= size so that the last field is still
// taken.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// The kernel writes blank, tab, newline and backslash in these fields as \ooo.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    // Only a backslash followed by three octal digits is decoded; any other backslash is copied as
    // it stands. For example, "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Both halves must be whole decimal numbers: each from_chars has to stop exactly at the colon or
// at the end. So "8:1x", ":1" and "8" all give nullopt.
std::optional<DeviceNumber> ParseDevice(std::string_view field) {
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  DeviceNumber device;
  const char* end = field.data() + field.size();
  const auto major = std::from_chars(field.data(), field.data() + colon, device.major);
  const auto minor = std::from_chars(field.data() + colon + 1, end, device.minor);
  if (major.ec != std::errc() || major.ptr != field.data() + colon || minor.ec != std::errc() ||
      minor.ptr != end) {
    return std::nullopt;
  }
  return device;
}

// Matches only at a component boundary, so "/mnt" holds "/mnt" and "/mnt/a" but not "/mntx". A
// mount point ending in '/', such as "/", holds every path that starts with it.
bool HoldsPath(std::string_view mountPoint, std::string_view path) {
  if (!path.starts_with(mountPoint)) return false;
  return mountPoint.ends_with('/') || path.size() == mountPoint.size() ||
         path[mountPoint.size()] == '/';
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// A block device counts as removable when its disk says so, or when it hangs off a USB
// bus (USB sticks and card readers often claim to be fixed disks).
bool IsRemovableBlockDevice(const fs::path& sysfs, DeviceNumber device) {
  std::error_code error;
  const fs::path link =
      sysfs / "dev" / "block" / (std::to_string(device.major) + ":" + std::to_string(device.minor));
  fs::path node = fs::canonical(link, error);
  if (error) return false;
  // A partition's sysfs directory has a "partition" entry. Its parent, the whole disk, carries the
  // "removable" file that is read next.
  if (fs::exists(node / "partition", error)) node = node.parent_path();
  if (FirstLine(node / "removable") == "1") return true;
  const fs::path root = fs::canonical(sysfs, error);
  if (error) return false;
  // The device's place below the sysfs root. Prefixing "/" lets a first segment that starts with
  // "usb" match too, so any segment beginning with "usb" marks the device as USB.
  const std::string below = node.lexically_relative(root).generic_string();
  return ("/" + below).find("/usb") != std::string::npos;
}

}  // namespace

MountTable MountTable::Parse(std::string_view mountinfo) {
  MountTable table;
  std::size_t start = 0;
  while (start < mountinfo.size()) {
    std::size_t end = mountinfo.find('\n', start);
    if (end == std::string_view::npos) end = mountinfo.size();
    const std::vector<std::string_view> fields = SplitFields(mountinfo.substr(start, end - start));
    // Skips the newline. After a trailing newline, start equals the size and the loop ends.
    start = end + 1;

    // id parent major:minor root mount-point options [optional fields] - type source options
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    // The optional fields vary in number, so "-" is searched for from field 6 onward. A line
    // without it, or without both fields after it, is skipped; so is one whose device field does
    // not parse.
    if (dash + 2 >= fields.size()) continue;
    const auto device = ParseDevice(fields[2]);
    if (!device) continue;
    // Field 4 is the mount point; the two fields after "-" are the type and the source.
    table.mounts_.push_back(Mount{*device, Unescape(fields[4]), Unescape(fields[dash + 1]),
                                  Unescape(fields[dash + 2])});
  }
  return table;
}

MountTable MountTable::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields no characters, so Parse gets empty text and returns an
  // empty table.
  text << in.rdbuf();
  return Parse(text.str());
}

const Mount* MountTable::MountOf(std::string_view path) const {
  const Mount* best = nullptr;
  for (const Mount& mount : mounts_) {
    if (!HoldsPath(mount.mountPoint, path)) continue;
    // With ">=", a later mount on the same point replaces an earlier one, so the mount stacked on
    // top wins.
    if (!best || mount.mountPoint.size() >= best->mountPoint.size()) best = &mount;
  }
  return best;
}

int DriveTypeOfMount(const Mount& mount, const std::string& sysfs, const DeviceOfNode& deviceOf) {
  static constexpr std::string_view kNetwork[] = {"nfs",   "nfs4", "cifs",      "smb3",
                                                  "smbfs", "9p",   "fuse.sshfs"};
  static constexpr std::string_view kOptical[] = {"iso9660", "udf"};
  static constexpr std::string_view kMemory[] = {"tmpfs", "ramfs"};
  const auto is = [&](const auto& types) {
    for (std::string_view type : types) {
      if (mount.fsType == type) return true;
    }
    return false;
  };
  // Network, optical and memory types are decided by name alone and never reach sysfs.
  if (is(kNetwork)) return 4;
  if (is(kOptical)) return 5;
  if (is(kMemory)) return 6;

  DeviceNumber device = mount.device;
  // btrfs, overlay and the like show an anonymous number; the node they name knows
  // the real one.
  if (device.major == 0) {
    // Without a /dev/ source or a lookup function there is no real device number to check, so the
    // mount counts as fixed (3).
    if (!mount.source.starts_with("/dev/") || !deviceOf) return 3;
    const auto real = deviceOf(mount.source);
    if (!real) return 3;
    device = *real;
  }
  // A failed sysfs lookup inside IsRemovableBlockDevice returns false, which also gives 3.
  return IsRemovableBlockDevice(sysfs, device) ? 2 : 3;
}

}  // namespace corvane::platform
