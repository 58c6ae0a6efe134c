// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane {

// Where the game's installer records its folder.
inline constexpr const char* kGameFolderValue =
    "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\folder";

// Reads one registry value by its full name ("HKLM\SOFTWARE\...\value") as text.
// Throws Failure when the key or value is missing or is not text.
class RegistryReader {
 public:
  virtual ~RegistryReader() = default;
  virtual std::string RegRead(const std::string& name) = 0;
};

}  // namespace corvane
