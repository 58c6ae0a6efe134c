// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the reader of Steam's text files (libraryfolders.vdf,
// appmanifest_<appid>.acf). Every input must end in a result or in a Failure: no
// crash, no other exception, no endless loop, no stack run out by deep nesting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/failure.h"
#include "game/steam_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  namespace steam = corvane::game::steam;
  try {
    for (const std::string& folder : steam::LibraryFolders(text, "libraryfolders.vdf")) {
      // A value is never longer than the text it came from.
      if (folder.size() > size) __builtin_trap();
    }
  } catch (const corvane::Failure&) {
  }
  try {
    if (const auto dir = steam::InstallDir(text, "appmanifest_13240.acf")) {
      // One folder name, never a path.
      if (dir->empty() || dir->find_first_of("/\\") != std::string::npos || *dir == ".." ||
          *dir == ".") {
        __builtin_trap();
      }
    }
  } catch (const corvane::Failure&) {
  }
  return 0;
}
