// SPDX-License-Identifier: MIT
#pragma once

// Fixture homes: the game installed as each kind of Linux install leaves it, built
// in a temporary folder, for the look for the game, the command line and the windows.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace corvane::testing {

enum class GameHomeKind {
  PlainWine,       // a Windows installer run in ~/.wine
  Lutris,          // ~/Games/<slug>, the game under drive_c/GOG Games
  Heroic,          // ~/Games/Heroic/Prefixes/<title>
  HeroicProton,    // ~/Games/Heroic/Prefixes/default/<title>/pfx, a Z:\ path
  Bottles,         // ~/.local/share/bottles/bottles/<name>
  BottlesFlatpak,  // ~/.var/app/com.usebottles.bottles/data/bottles/bottles/<name>
  SteamProton,     // ~/.local/share/Steam/steamapps/compatdata/<appid>/pfx
  SteamLibrary,    // a library listed in ~/.steam/steam/steamapps/libraryfolders.vdf
  CommunityPatch,  // ~/.local/share/OldUnreal/UnrealTournament
  UsrLocalGames,   // /usr/local/games/ut (a stand-in under the fixture)
  Opt,             // /opt/ut (a stand-in under the fixture)
  Nothing,         // a home without the game
};

// A fixture home and where the game in it must be found.
struct GameHome {
  std::string home;
  std::string game;                        // canonical; empty for Nothing
  std::optional<std::string> prefix;       // the prefix holding it
  std::vector<std::string> systemFolders;  // stand-ins for /usr/local/games/ut, /opt/ut
};

namespace game_homes {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The escapes of system.reg text: a backslash doubled, a quote escaped.
inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// system.reg as Wine writes it after the game's 32-bit installer in a 64-bit prefix
// (both views, as the installer writes them), with c: a hard disk.
inline std::string SystemReg(const std::optional<std::string>& gameFolder) {
  std::string text =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
      "[Software\\\\Wine\\\\Drives] 1733000000\n#time=1db4c2f3a1b2c3d\n\"c:\"=\"hd\"\n";
  if (gameFolder) {
    for (const char* view : {"", "Wow6432Node\\\\"}) {
      text += std::string("\n[Software\\\\") + view +
              "Unreal Technology\\\\Installed Apps\\\\UnrealTournament] 1733000000\n"
              "#time=1db4c2f3a1b2c3d\n\"Folder\"=\"" +
              Escaped(*gameFolder) + "\"\n";
    }
  }
  return text;
}

// A prefix as wineboot leaves it: c: is drive_c, z: is /.
inline void MakePrefix(const fs::path& prefix, const std::optional<std::string>& gameFolder) {
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c" / "windows");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  WriteFile(prefix / "system.reg", SystemReg(gameFolder));
}

// The game's folder: System/, Maps/ with two maps, Textures/ with one package.
inline std::string MakeGame(const fs::path& folder) {
  WriteFile(folder / "System" / "UnrealTournament.ini", "");
  WriteFile(folder / "Maps" / "DM-Deck16][.unr", "");
  WriteFile(folder / "Maps" / "CTF-Face.unr", "");
  WriteFile(folder / "Textures" / "Egypt.utx", "");
  return fs::canonical(folder).string();
}

}  // namespace game_homes

// Builds the home of a kind under `root` (an empty folder): root/home, and beside it
// what lies outside a home (another Steam library, the system folders' stand-ins).
inline GameHome MakeGameHome(GameHomeKind kind, const std::string& root) {
  namespace fs = std::filesystem;
  using namespace game_homes;
  const fs::path home = fs::path(root) / "home";
  fs::create_directories(home);
  GameHome made{
      home.string(),
      {},
      {},
      {(fs::path(root) / "usr-local-games-ut").string(), (fs::path(root) / "opt-ut").string()}};
  const auto inPrefix = [&](const fs::path& prefix, const std::string& windowsFolder,
                            const fs::path& nativeFolder) {
    MakePrefix(prefix, windowsFolder);
    made.game = MakeGame(nativeFolder);
    made.prefix = prefix.string();
  };
  switch (kind) {
    case GameHomeKind::PlainWine:
      inPrefix(home / ".wine", "C:\\UnrealTournament", home / ".wine/drive_c/UnrealTournament");
      break;
    case GameHomeKind::Lutris: {
      const fs::path prefix = home / "Games/unreal-tournament-goty";
      inPrefix(prefix, "C:\\GOG Games\\Unreal Tournament GOTY",
               prefix / "drive_c/GOG Games/Unreal Tournament GOTY");
      break;
    }
    case GameHomeKind::Heroic: {
      const fs::path prefix = home / "Games/Heroic/Prefixes/Unreal Tournament GOTY";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      break;
    }
    case GameHomeKind::HeroicProton: {
      // The setup script wrote where Heroic put the game: outside the prefix.
      const fs::path game = home / "Games/Heroic/Unreal Tournament GOTY";
      std::string windows = "Z:" + game.string();
      for (char& c : windows) {
        if (c == '/') c = '\\';
      }
      fs::create_directories(home / "Games/Heroic/Prefixes/default/Unreal Tournament GOTY");
      inPrefix(home / "Games/Heroic/Prefixes/default/Unreal Tournament GOTY/pfx", windows, game);
      break;
    }
    case GameHomeKind::Bottles: {
      const fs::path prefix = home / ".local/share/bottles/bottles/Unreal-Tournament";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      break;
    }
    case GameHomeKind::BottlesFlatpak: {
      const fs::path prefix =
          home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Unreal-Tournament";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      break;
    }
    case GameHomeKind::SteamProton: {
      const fs::path steam = home / ".local/share/Steam";
      // Another Proton game first, whose prefix does not hold it.
      MakePrefix(steam / "steamapps/compatdata/1000/pfx", std::nullopt);
      const fs::path prefix = steam / "steamapps/compatdata/13240/pfx";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      fs::create_directories(home / ".steam");
      fs::create_directory_symlink(steam, home / ".steam/steam");
      break;
    }
    case GameHomeKind::SteamLibrary: {
      const fs::path steam = home / ".local/share/Steam";
      const fs::path library = fs::path(root) / "games/SteamLibrary";
      fs::create_directories(steam / "steamapps/compatdata");
      fs::create_directories(home / ".steam");
      fs::create_directory_symlink(steam, home / ".steam/steam");
      WriteFile(steam / "steamapps/libraryfolders.vdf",
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
                    "\"\n\t\t\"label\"\t\t\"\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                    library.string() +
                    "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"13240\"\t\t\"0\"\n\t\t}\n\t}\n}\n");
      const fs::path prefix = library / "steamapps/compatdata/13240/pfx";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      break;
    }
    case GameHomeKind::CommunityPatch:
      made.game = MakeGame(home / ".local/share/OldUnreal/UnrealTournament");
      WriteFile(home / ".utpg/System/UnrealTournament.ini", "");
      break;
    case GameHomeKind::UsrLocalGames:
      made.game = MakeGame(made.systemFolders[0]);
      break;
    case GameHomeKind::Opt:
      made.game = MakeGame(made.systemFolders[1]);
      break;
    case GameHomeKind::Nothing:
      // Launchers present, the game in none of them.
      MakePrefix(home / ".wine", std::nullopt);
      MakePrefix(home / "Games/some-other-game", "C:\\Other");
      fs::create_directories(home / ".local/share/OldUnreal/UnrealTournament/System");
      break;
  }
  return made;
}

inline const char* NameOf(GameHomeKind kind) {
  switch (kind) {
    case GameHomeKind::PlainWine:
      return "PlainWine";
    case GameHomeKind::Lutris:
      return "Lutris";
    case GameHomeKind::Heroic:
      return "Heroic";
    case GameHomeKind::HeroicProton:
      return "HeroicProton";
    case GameHomeKind::Bottles:
      return "Bottles";
    case GameHomeKind::BottlesFlatpak:
      return "BottlesFlatpak";
    case GameHomeKind::SteamProton:
      return "SteamProton";
    case GameHomeKind::SteamLibrary:
      return "SteamLibrary";
    case GameHomeKind::CommunityPatch:
      return "CommunityPatch";
    case GameHomeKind::UsrLocalGames:
      return "UsrLocalGames";
    case GameHomeKind::Opt:
      return "Opt";
    case GameHomeKind::Nothing:
      return "Nothing";
  }
  return "?";
}

}  // namespace corvane::testing
