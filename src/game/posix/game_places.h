// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_location.h"

namespace corvane::game {

// The places a look for the game on Linux starts from, so that tests can point it at
// fixture homes and stand-ins for the system's folders.
struct GamePlaces {
  std::optional<std::string> winePrefix;  // $WINEPREFIX, when set and not empty
  std::optional<std::string> home;        // $HOME
  std::optional<std::string> dataHome;    // $XDG_DATA_HOME; else home/.local/share
  std::optional<std::string> configHome;  // $XDG_CONFIG_HOME; else home/.config
  // Where system-wide native installs go, after the community patch's own folder.
  std::vector<std::string> systemFolders{"/usr/local/games/ut", "/opt/ut"};

  static GamePlaces FromEnvironment();
};

// Looks for the game in this order; the first install found is the one chosen:
//   1. $WINEPREFIX when given, and nothing else (a Proton compatdata/<appid> folder
//      stands for its pfx/).
//   2. The launchers' own records of where they put a game:
//      - Steam: for each Steam root (~/.local/share/Steam, ~/.steam/steam,
//        ~/.steam/root, ~/.steam/debian-installation, the Flatpak's
//        ~/.var/app/com.valvesoftware.Steam/.local/share/Steam and .../data/Steam,
//        the Snap's ~/snap/steam/common/.local/share/Steam) and every library its
//        steamapps/libraryfolders.vdf lists: steamapps/appmanifest_13240.acf, whose
//        installdir gives steamapps/common/<installdir>; its prefix is
//        steamapps/compatdata/13240/pfx when there is one.
//      - Lutris: each game's .yml in <config home>/lutris/games,
//        <data home>/lutris/games and the Flatpak's
//        ~/.var/app/net.lutris.Lutris/{config,data}/lutris/games: the folder above the
//        System/ of game: exe, else the game inside game: prefix.
//      - Heroic: gog_store/installed.json's install_path, with the prefix of
//        GamesConfig/<appName>.json's winePrefix, under <config home>/heroic and the
//        Flatpak's ~/.var/app/com.heroicgameslauncher.hgl/config/heroic.
//      - Bottles: the bottles of data.yml's custom_bottles_path and those a
//        placeholder.yml's Path names, for <data home>/bottles and the Flatpak's
//        ~/.var/app/com.usebottles.bottles/data/bottles.
//   3. The default Wine prefixes: ~/.wine; Lutris's ~/Games/<slug> and
//      ~/Games/gog/<slug>; Heroic's ~/Games/Heroic/Prefixes/<title> and
//      Prefixes/default/<title> (each also as <title>/pfx); the bottles in the
//      Bottles folders above; Steam's steamapps/compatdata/<appid>/pfx of every
//      library.
//   4. The native folders: <data home>/OldUnreal/UnrealTournament, ~/UnrealTournament,
//      ~/Games/<slug> and ~/Games/gog/<slug>, then the system folders.
// A folder is the game when it holds it (see HoldsGame). A prefix holds the game
// when its registry (system.reg, then user.reg; the 32-bit view first) names a
// folder that holds it, seen through the prefix's drive letters, else when one of
// the folders installers use in drive_c holds it. Only these files and folders are
// read; a file that cannot be read is noted in GameLookup::unreadable and passed over.
GameLookup FindGame(const GamePlaces& places, GameSearch search = GameSearch::First);

// Whether a folder holds the game: Maps/, and System/ with the game's ini or program
// (UnrealTournament.ini, UnrealTournament.exe, a native ut-bin), or a native
// System64/. Gives the file that shows it.
std::optional<std::string> HoldsGame(const std::string& folder);

}  // namespace corvane::game
