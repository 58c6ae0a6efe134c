// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os.h"

namespace corvane::platform {

// Where the game was found: how it was installed, the Wine prefix that holds it (if
// any), and its folder.
struct GameLocation {
  enum class Install {
    WindowsRegistry,  // Windows: the folder the installer wrote into the registry
    WinePrefix,       // $WINEPREFIX, or ~/.wine
    Lutris,           // a prefix under ~/Games
    Heroic,           // a prefix under ~/Games/Heroic/Prefixes
    Bottles,          // a bottle, of the packaged or the Flatpak Bottles
    SteamProton,      // a Proton prefix of a Steam library
    Native,           // a Linux install: the community patch's folder, or a system one
  };
  Install install;
  std::string folder;                 // the game's folder, a native path
  std::optional<std::string> prefix;  // the Wine prefix holding it; its drive_c is C:
};

// What a look for the game gives.
struct GameLookup {
  std::optional<GameLocation> game;
  // The Wine prefix whose drive letters and registry the program takes: the game's;
  // without a game, $WINEPREFIX or ~/.wine when it is a prefix; none for a native
  // game or on Windows.
  std::optional<std::string> winePrefix;
  // The registry files that could not be read on the way, each with the reason.
  std::vector<std::string> unreadable;
};

// Each system looks for its game with FindGameOnSystem (platform/os.h).

}  // namespace corvane::platform
