// SPDX-License-Identifier: MIT
#include "game/game_location.h"
#include "platform/system_drives.h"

#include <windows.h>

#include <memory>
#include <string>

namespace corvane::platform {

using paths::DriveMap;

namespace {

// The root path reaches GetDriveTypeA in the ANSI code page, as the program always
// passed it. A text that does not convert is passed as the system substitutes it:
// the query then answers "no such root" instead of failing.
class SystemDriveTypes : public DriveTypeQuery {
 public:
  int GetDriveTypeA(const std::string& rootPath) override {
    std::wstring wide;
    if (!rootPath.empty()) {
      const int size = static_cast<int>(rootPath.size());
      wide.resize(static_cast<std::size_t>(
          MultiByteToWideChar(CP_UTF8, 0, rootPath.data(), size, nullptr, 0)));
      MultiByteToWideChar(CP_UTF8, 0, rootPath.data(), size, wide.data(),
                          static_cast<int>(wide.size()));
    }
    std::string ansi;
    if (!wide.empty()) {
      const int size = static_cast<int>(wide.size());
      ansi.resize(static_cast<std::size_t>(
          WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)));
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), static_cast<int>(ansi.size()),
                          nullptr, nullptr);
    }
    return static_cast<int>(::GetDriveTypeA(ansi.c_str()));
  }
};

}  // namespace

std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap&) {
  return std::make_unique<SystemDriveTypes>();
}

std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives,
                                                     const game::GameLookup&) {
  return MakeSystemDriveTypes(drives);
}

}  // namespace corvane::platform
