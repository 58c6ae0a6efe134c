// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "game/game_location.h"
#include "paths/ascii.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/wine_registry.h"
#include "platform/system_registry.h"

namespace corvane::platform {

using game::FindGameOnSystem;
using game::GameLookup;
using paths::EqualsNoCase;

namespace {

// Without a Wine prefix there is no registry: every value is missing.
class NoRegistry final : public RegistryReader {
 public:
  std::string RegRead(const std::string& name) override {
    throw Failure("No Wine prefix (WINEPREFIX or ~/.wine) holds a registry to read " + name);
  }
};

// The game's value is the folder where the game was found, whatever said so: a
// native install writes no registry, and a launcher's record or the user's registry
// may name a folder that the machine's registry does not. Every other value is the
// prefix's own, if there is one.
class FoundGame final : public RegistryReader {
 public:
  FoundGame(std::string folder, std::unique_ptr<RegistryReader> rest)
      : folder_(std::move(folder)), rest_(std::move(rest)) {}
  std::string RegRead(const std::string& name) override {
    if (EqualsNoCase(name, kGameFolderValue)) return folder_;
    return rest_->RegRead(name);
  }

 private:
  std::string folder_;
  std::unique_ptr<RegistryReader> rest_;
};

}  // namespace

std::unique_ptr<RegistryReader> MakeSystemRegistry(const GameLookup& game) {
  std::unique_ptr<RegistryReader> registry;
  if (game.winePrefix) {
    registry = std::make_unique<WineRegistry>(*game.winePrefix + "/system.reg");
  } else {
    registry = std::make_unique<NoRegistry>();
  }
  if (game.game) return std::make_unique<FoundGame>(game.game->folder, std::move(registry));
  return registry;
}

std::unique_ptr<RegistryReader> MakeSystemRegistry() {
  return MakeSystemRegistry(FindGameOnSystem());
}

}  // namespace corvane::platform
