// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/game_location.h"

namespace corvane::platform {

// The places a look for the game on Linux starts from, so that tests can point it at
// fixture homes and stand-ins for the system's folders.
struct GamePlaces {
  std::optional<std::string> winePrefix;  // $WINEPREFIX, when set and not empty
  std::optional<std::string> home;        // $HOME
  std::optional<std::string> dataHome;    // $XDG_DATA_HOME; else home/.local/share
  // Where system-wide native installs go, after the community patch's own folder.
  std::vector<std::string> systemFolders{"/usr/local/games/ut", "/opt/ut"};

  static GamePlaces FromEnvironment();
};

// Looks for the game, in this order, and takes the first place that names an
// existing game folder:
//   - $WINEPREFIX when given, and nothing else (a Proton compatdata/<appid> folder
//     stands for its pfx/);
//   - ~/.wine;
//   - Lutris: ~/Games/<name>;
//   - Heroic: ~/Games/Heroic/Prefixes/<title> and Prefixes/default/<title>, each
//     also as <title>/pfx (a Proton prefix);
//   - Bottles: <data home>/bottles/bottles/<name>, then the Flatpak's
//     ~/.var/app/com.usebottles.bottles/data/bottles/bottles/<name>;
//   - Steam: <library>/steamapps/compatdata/<appid>/pfx for ~/.local/share/Steam,
//     ~/.steam/steam and the libraries their steamapps/libraryfolders.vdf lists;
//   - native: <data home>/OldUnreal/UnrealTournament, then the system folders.
// A prefix (a folder holding dosdevices/ and system.reg) counts when its registry
// names the game's folder and that folder exists; a native folder when it holds
// System/ and Maps/. Only these folders and their listed depths are looked at.
GameLookup FindGame(const GamePlaces& places);

}  // namespace corvane::platform
