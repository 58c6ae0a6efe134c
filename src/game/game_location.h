// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane::game {

// Where the game was found: how it was installed, the Wine prefix that holds it (if
// any), its folder, and the file that said so.
struct GameLocation {
  enum class Install {
    WindowsRegistry,  // Windows: the folder the installer wrote into the registry
    WinePrefix,       // $WINEPREFIX, or ~/.wine
    Lutris,           // a Lutris game's .yml, or a folder under ~/Games
    Heroic,           // Heroic's installed.json, or a prefix under ~/Games/Heroic/Prefixes
    Bottles,          // a bottle, of the packaged or the Flatpak Bottles
    Steam,            // a Steam library's manifest of the game, or a Proton prefix
    Gog,              // Windows: a GOG install recorded in the registry
    Native,           // a Linux install: the community patch's folder, or a system one
  };
  Install install;
  std::string folder;                 // the game's folder, a native path
  std::optional<std::string> prefix;  // the Wine prefix holding it; its drive_c is C:
  // The file the folder was read from: a launcher's record, a registry file (or on
  // Windows a registry key), or, for a folder known by what it holds, the game file
  // found in it.
  std::string source;
};

// The word for an install kind, as `corvane list --installs` prints it.
constexpr const char* KindName(GameLocation::Install install) {
  switch (install) {
    case GameLocation::Install::WindowsRegistry:
      return "registry";
    case GameLocation::Install::WinePrefix:
      return "wine";
    case GameLocation::Install::Lutris:
      return "lutris";
    case GameLocation::Install::Heroic:
      return "heroic";
    case GameLocation::Install::Bottles:
      return "bottles";
    case GameLocation::Install::Steam:
      return "steam";
    case GameLocation::Install::Gog:
      return "gog";
    case GameLocation::Install::Native:
      return "native";
  }
  return "?";
}

// How far a look goes: to the first install (what the windows need), or on through
// every place, for the list of installs.
enum class GameSearch { First, Every };

// What a look for the game gives.
struct GameLookup {
  std::optional<GameLocation> game;  // the chosen install: the first found
  // Every install found, the chosen one first, each folder once; only the chosen one
  // unless the look was for every install.
  std::vector<GameLocation> installs;
  // The Wine prefix whose drive letters and registry the program takes: the game's;
  // without a game, $WINEPREFIX or ~/.wine when it is a prefix; none for a native
  // game or on Windows.
  std::optional<std::string> winePrefix;
  // The registry files that could not be read on the way, each with the reason.
  std::vector<std::string> unreadable;
};

// Looks for the game once. Windows: the installer's registry value names its folder.
// Linux: an explicit $WINEPREFIX decides alone; without one, the first of the
// launchers' records, ~/.wine, the other default prefixes and the native install
// folders that holds it. Registry files that could not be read on the way are named
// in GameLookup::unreadable. With GameSearch::Every the look goes on past the first
// install and gathers them all. Defined by posix/game_location.cpp and
// win32/game_location.cpp.
GameLookup FindGameOnSystem(GameSearch search);
GameLookup FindGameOnSystem();  // to the first install

}  // namespace corvane::game
