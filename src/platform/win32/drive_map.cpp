// SPDX-License-Identifier: MIT
#include "paths/drive_map.h"
#include "platform/system_drives.h"

#include "game/game_location.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <string>
#include <vector>

namespace corvane::platform {

using paths::Drive;
using paths::DriveMap;

// The system's drives, in the order it gives them (alphabetical): "C:\" for C.
DriveMap MakeSystemDriveMap() {
  std::vector<wchar_t> roots;
  DWORD length = GetLogicalDriveStringsW(0, nullptr);
  while (length > roots.size()) {
    roots.assign(length + 1, L'\0');
    length = GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
  }
  std::vector<Drive> drives;
  for (std::size_t i = 0; i < length && roots[i] != L'\0';) {
    const std::wstring root(roots.data() + i);
    i += root.size() + 1;
    const wchar_t letter = root[0];
    if (letter >= L'A' && letter <= L'Z') {
      drives.push_back({static_cast<char>(letter - L'A' + 'a'), win32::Narrow(root)});
    } else if (letter >= L'a' && letter <= L'z') {
      drives.push_back({static_cast<char>(letter), win32::Narrow(root)});
    }
  }
  return DriveMap(std::move(drives));
}

// Windows has its own drives: a lookup changes nothing of them.
DriveMap MakeSystemDriveMap(const game::GameLookup&) {
  return MakeSystemDriveMap();
}

}  // namespace corvane::platform
