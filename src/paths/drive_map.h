// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane::paths {

// Drive letters and the folders they stand for. On Windows the drives are the
// system's; on Linux they come from a Wine prefix's dosdevices/ links when there is
// one, else c: is / and mounted user volumes get the next letters.
struct Drive {
  char letter;       // lower case
  std::string root;  // native folder
  // The drive list's text: "c: [/]"; its first character is the letter.
  std::string text() const;
};

class DriveMap {
 public:
  explicit DriveMap(std::vector<Drive> drives) : drives_(std::move(drives)) {}
  const std::vector<Drive>& drives() const { return drives_; }
  std::optional<Drive> find(char letter) const;  // any case

  // A folder path as the program may hold it: "C:\Games\UT" (or "C:/Games"), a
  // drive list text ("c: [/]", opening the drive's root), or a native path. Gives the
  // native folder, or nullopt when a letter is not mapped. Never touches the disk.
  std::optional<std::string> ToNative(const std::string& path) const;
  // The same for a control's Path: throws Failure "Path not found: PATH", as the
  // system's folder and file lists do, when no drive holds the path.
  std::string NativeFolder(const std::string& path) const;

  // The drive whose root is the longest prefix of a native folder (the current
  // drive of a process standing there); nullopt when none holds it.
  std::optional<Drive> DriveOf(const std::string& nativeFolder) const;

  // The drive a drive list shows at start for a process standing in a native
  // folder: the drive holding it, else the first drive; nullopt without drives.
  std::optional<Drive> StartDrive(const std::string& currentFolder) const;

 private:
  std::vector<Drive> drives_;
};

}  // namespace corvane::paths
