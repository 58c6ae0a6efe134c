// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "platform/ascii.h"
#include "platform/game_location.h"
#include "platform/os.h"
#include "platform/posix/drive_sources.h"
#include "platform/wine_registry.h"

namespace corvane::platform {
namespace {

// Without a Wine prefix there is no registry: every value is missing.
class NoRegistry final : public RegistryReader {
 public:
  std::string RegRead(const std::string& name) override {
    throw Failure("No Wine prefix (WINEPREFIX or ~/.wine) holds a registry to read " + name);
  }
};

// A native install writes no registry; what the game's installer would have recorded
// there is the folder where it was found.
class NativeInstall final : public RegistryReader {
 public:
  explicit NativeInstall(std::string folder) : folder_(std::move(folder)) {}
  std::string RegRead(const std::string& name) override {
    if (EqualsNoCase(name, kGameFolderValue)) return folder_;
    return NoRegistry().RegRead(name);
  }

 private:
  std::string folder_;
};

}  // namespace

std::unique_ptr<RegistryReader> MakeSystemRegistry(const GameLookup& game) {
  if (game.game && !game.game->prefix) return std::make_unique<NativeInstall>(game.game->folder);
  if (game.winePrefix) return std::make_unique<WineRegistry>(*game.winePrefix + "/system.reg");
  return std::make_unique<NoRegistry>();
}

std::unique_ptr<RegistryReader> MakeSystemRegistry() {
  return MakeSystemRegistry(FindGameOnSystem());
}

}  // namespace corvane::platform
