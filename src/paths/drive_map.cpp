// SPDX-License-Identifier: MIT
#include "paths/drive_map.h"

#include <string_view>
#include <utility>

#include "controls/failure.h"
#include "paths/ascii.h"

namespace corvane::paths {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Roots of this system use '/'; Windows roots ("C:\") use '\' and ignore case.
bool IsWindowsRoot(std::string_view root) {
  return root.find('\\') != std::string_view::npos;
}

// The root followed by the components of a path relative to it, in the root's style.
std::string Join(const std::string& root, std::string_view relative) {
  const char separator = IsWindowsRoot(root) ? '\\' : '/';
  std::string out = root;
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t end = start;
    while (end < relative.size() && !IsSeparator(relative[end])) ++end;
    if (end > start) {
      if (out.empty() || !IsSeparator(out.back())) out += separator;
      out.append(relative.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

// Whether a folder lies on a root: the root is a prefix of it at a component boundary.
bool Holds(std::string_view root, std::string_view folder) {
  if (root.empty() || folder.size() < root.size()) return false;
  const bool ignoreCase = IsWindowsRoot(root);
  for (std::size_t i = 0; i < root.size(); ++i) {
    const char a = ignoreCase ? LowerAscii(root[i]) : root[i];
    const char b = ignoreCase ? LowerAscii(folder[i]) : folder[i];
    if (a != b && !(IsSeparator(a) && IsSeparator(b))) return false;
  }
  return IsSeparator(root.back()) || folder.size() == root.size() ||
         IsSeparator(folder[root.size()]);
}

}  // namespace

std::string Drive::text() const {
  return std::string(1, letter) + ": [" + root + "]";
}

std::optional<Drive> DriveMap::find(char letter) const {
  for (const Drive& drive : drives_) {
    if (drive.letter == LowerAscii(letter)) return drive;
  }
  return std::nullopt;
}

std::string DriveMap::NativeFolder(const std::string& path) const {
  std::optional<std::string> native = ToNative(path);
  if (!native) throw Failure("Path not found: " + path);
  return std::move(*native);
}

std::optional<std::string> DriveMap::ToNative(const std::string& path) const {
  if (path.size() < 2 || !IsAsciiLetter(path[0]) || path[1] != ':') return path;
  const std::optional<Drive> drive = find(path[0]);
  if (!drive) return std::nullopt;
  // A drive list text ("c: [/]") opens the root of its drive.
  if (path.size() >= 4 && path[2] == ' ' && path[3] == '[') return drive->root;
  return Join(drive->root, std::string_view(path).substr(2));
}

std::optional<Drive> DriveMap::DriveOf(const std::string& nativeFolder) const {
  const Drive* best = nullptr;
  for (const Drive& drive : drives_) {
    if (Holds(drive.root, nativeFolder) && (!best || drive.root.size() > best->root.size())) {
      best = &drive;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<Drive> DriveMap::StartDrive(const std::string& currentFolder) const {
  if (auto holding = DriveOf(currentFolder)) return holding;
  if (drives_.empty()) return std::nullopt;
  return drives_.front();
}

}  // namespace corvane::paths
