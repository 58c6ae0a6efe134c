// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the readers of the Linux launchers' records (Lutris's and
// Bottles' YAML, Heroic's JSON). Every input must end in a result or in a Failure:
// the libraries' own exceptions never escape, whatever shape the text has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/failure.h"
#include "game/posix/launcher_records.h"

namespace {

template <class Read>
void Survives(Read read) {
  try {
    read();
  } catch (const corvane::Failure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  namespace posix = corvane::game::posix;
  Survives([&] { posix::ReadLutrisGame(text, "game.yml"); });
  Survives([&] { posix::ReadBottlesCustomPath(text, "data.yml"); });
  Survives([&] { posix::ReadBottlesPlaceholder(text, "placeholder.yml"); });
  Survives([&] { posix::ReadHeroicInstalled(text, "installed.json"); });
  Survives([&] { posix::ReadHeroicWinePrefix(text, "1207658691", "1207658691.json"); });
  return 0;
}
