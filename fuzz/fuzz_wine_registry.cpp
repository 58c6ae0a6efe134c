// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the system.reg reader as a prefix's registry. Every input
// must end in text or in a Failure: no crash, no other exception, no endless loop.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "controls/failure.h"
#include "platform/posix/wine_registry.h"

namespace {

// The game's value in both prefix kinds, a default value, a value in a key with
// escapes, and one outside Software.
constexpr const char* kNames[] = {
    "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\folder",
    "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\",
    "HKEY_LOCAL_MACHINE\\Software\\Caf\xc3\xa9\\Sub[1]\\v",
    "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment\\windir",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* name : kNames) {
    std::istringstream in(text);
    try {
      const std::string value = corvane::platform::WineRegistry::Read(in, name, "system.reg");
      // Text comes out as the file's own UTF-8, never longer than three bytes a byte.
      if (value.size() > 3 * size) __builtin_trap();
    } catch (const corvane::Failure&) {
    }
  }
  std::istringstream in(text);
  try {
    for (const auto& [letter, word] :
         corvane::platform::WineRegistry::ReadDriveTypeWords(in, "system.reg")) {
      if (letter < 'a' || letter > 'z') __builtin_trap();
    }
  } catch (const corvane::Failure&) {
  }
  return 0;
}
