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
  // The installs as today's launchers leave them, each found through its own record.
  SteamUserReg,        // Proton's pfx with the key only in user.reg, no manifest left
  SteamFlatpak,        // ~/.var/app/com.valvesoftware.Steam/.local/share/Steam
  SteamFlatpakOld,     // ~/.var/app/com.valvesoftware.Steam/data/Steam
  SteamSnap,           // ~/snap/steam/common/.local/share/Steam
  SteamNative,         // Steam's copy patched and run natively: no prefix at all
  LutrisGog,           // the GOG service's ~/Games/gog/<slug>, no key
  LutrisUnpacked,      // the setup unpacked, not run: no key; the .yml's game: exe
  LutrisOtherDisk,     // game and prefix on another disk, named only in the .yml
  LutrisNative,        // the native runner: ~/Games/<slug> without a prefix
  HeroicNoKey,         // ~/Games/Heroic/<title>, prefix elsewhere, no key
  HeroicFlatpak,       // the Flatpak's config names a custom folder and prefix
  BottlesCustomPath,   // data.yml's custom_bottles_path
  BottlesPlaceholder,  // a bottle elsewhere, named by its placeholder.yml
  HomeFolder,          // the community patch's Linux script: ~/UnrealTournament
  Nothing,             // a home without the game
};

// A fixture home and where the game in it must be found.
struct GameHome {
  std::string home;
  std::string game;                        // canonical; empty for Nothing
  std::optional<std::string> prefix;       // the prefix holding it
  std::vector<std::string> systemFolders;  // stand-ins for /usr/local/games/ut, /opt/ut
  std::string kind = "";                   // the kind a look names ("steam", ...)
  std::string source = "";                 // the file it is read from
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

// The game's folder: System/, Maps/ with two maps, Textures/ with one package. A
// store's copy holds the Windows program (never run, so no ini yet); the community
// patch's Linux build holds System64/.
enum class GameFiles { Ini, Exe, Native };
inline std::string MakeGame(const fs::path& folder, GameFiles files = GameFiles::Ini) {
  switch (files) {
    case GameFiles::Ini:
      WriteFile(folder / "System" / "UnrealTournament.ini", "");
      break;
    case GameFiles::Exe:
      WriteFile(folder / "System" / "UnrealTournament.exe", "MZ");
      break;
    case GameFiles::Native:
      WriteFile(folder / "System64" / "ut-bin",
                "\x7f"
                "ELF");
      break;
  }
  WriteFile(folder / "Maps" / "DM-Deck16][.unr", "");
  WriteFile(folder / "Maps" / "CTF-Face.unr", "");
  WriteFile(folder / "Textures" / "Egypt.utx", "");
  return fs::canonical(folder).string();
}

// A native path as a Wine drive path through Z: (the whole file system).
inline std::string ZPath(const fs::path& native) {
  std::string windows = "Z:" + native.string();
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// user.reg as Wine writes it, with the game's key under HKEY_CURRENT_USER.
inline std::string UserReg(const std::string& gameFolder) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
         "#arch=win64\n\n[Software\\\\Unreal Technology\\\\Installed Apps\\\\UnrealTournament] "
         "1733000000\n#time=1db4c2f3a1b2c3d\n\"Folder\"=\"" +
         Escaped(gameFolder) + "\"\n";
}

// Steam's manifest of the game, as Steam writes it into a library's steamapps/.
inline void WriteAppManifest(const fs::path& library, const std::string& installdir) {
  WriteFile(library / "steamapps/appmanifest_13240.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"13240\"\n\t\"Universe\"\t\t\"1\"\n"
            "\t\"name\"\t\t\"Unreal Tournament: Game of the Year Edition\"\n"
            "\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" +
                installdir +
                "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n");
}

// A Lutris game's .yml as Lutris writes it after an install.
inline void WriteLutrisYml(const fs::path& file, const fs::path& exe, const fs::path& prefix) {
  WriteFile(file, "game:\n  exe: " + exe.string() + "\n  prefix: " + prefix.string() +
                      "\n  working_dir: " + exe.parent_path().string() +
                      "\nsystem: {}\nwine:\n  version: lutris-GE-Proton8-26-x86_64\n");
}

// Heroic's record of a GOG install, and its per-game settings naming the prefix.
inline void WriteHeroic(const fs::path& config, const fs::path& game, const fs::path& prefix) {
  WriteFile(config / "gog_store/installed.json",
            "{\n  \"installed\": [\n    {\n      \"platform\": \"windows\",\n"
            "      \"executable\": \"\",\n      \"install_path\": \"" +
                game.string() +
                "\",\n      \"install_size\": \"612.5 MiB\",\n      \"is_dlc\": false,\n"
                "      \"version\": \"469d\",\n      \"appName\": \"1207658691\",\n"
                "      \"installedWithDLCs\": false,\n      \"language\": \"en-US\"\n    }\n"
                "  ]\n}\n");
  WriteFile(config / "GamesConfig/1207658691.json",
            "{\n  \"1207658691\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": \"" +
                prefix.string() +
                "\",\n    \"wineVersion\": {\"bin\": \"/usr/bin/wine\", \"name\": \"Wine - "
                "Wine 8.0\", \"type\": \"wine\"}\n  },\n  \"version\": \"v0\",\n"
                "  \"explicit\": true\n}\n");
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
    made.source = (prefix / "system.reg").string();
  };
  // A store's copy outside any prefix, or in one that names no folder.
  const auto copy = [&](const fs::path& folder, GameFiles files, const char* kind,
                        const fs::path& source, const std::optional<fs::path>& prefix) {
    made.game = MakeGame(folder, files);
    made.kind = kind;
    made.source = source.string();
    if (prefix) {
      MakePrefix(*prefix, std::nullopt);
      made.prefix = prefix->string();
    }
  };
  const fs::path elsewhere = fs::path(root) / "disk2";
  switch (kind) {
    case GameHomeKind::PlainWine:
      inPrefix(home / ".wine", "C:\\UnrealTournament", home / ".wine/drive_c/UnrealTournament");
      made.kind = "wine";
      break;
    case GameHomeKind::Lutris: {
      const fs::path prefix = home / "Games/unreal-tournament-goty";
      inPrefix(prefix, "C:\\GOG Games\\Unreal Tournament GOTY",
               prefix / "drive_c/GOG Games/Unreal Tournament GOTY");
      made.kind = "lutris";
      break;
    }
    case GameHomeKind::Heroic: {
      const fs::path prefix = home / "Games/Heroic/Prefixes/Unreal Tournament GOTY";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      made.kind = "heroic";
      break;
    }
    case GameHomeKind::HeroicProton: {
      // The setup script wrote where Heroic put the game: outside the prefix.
      const fs::path game = home / "Games/Heroic/Unreal Tournament GOTY";
      fs::create_directories(home / "Games/Heroic/Prefixes/default/Unreal Tournament GOTY");
      inPrefix(home / "Games/Heroic/Prefixes/default/Unreal Tournament GOTY/pfx", ZPath(game),
               game);
      made.kind = "heroic";
      break;
    }
    case GameHomeKind::Bottles: {
      const fs::path prefix = home / ".local/share/bottles/bottles/Unreal-Tournament";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      made.kind = "bottles";
      break;
    }
    case GameHomeKind::BottlesFlatpak: {
      const fs::path prefix =
          home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Unreal-Tournament";
      inPrefix(prefix, "C:\\UnrealTournament", prefix / "drive_c/UnrealTournament");
      made.kind = "bottles";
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
      made.kind = "steam";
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
      WriteAppManifest(library, "Unreal Tournament");
      copy(library / "steamapps/common/Unreal Tournament", GameFiles::Exe, "steam",
           library / "steamapps/appmanifest_13240.acf", library / "steamapps/compatdata/13240/pfx");
      break;
    }
    case GameHomeKind::CommunityPatch:
      made.game = MakeGame(home / ".local/share/OldUnreal/UnrealTournament");
      WriteFile(home / ".utpg/System/UnrealTournament.ini", "");
      made.kind = "native";
      made.source = made.game + "/System/UnrealTournament.ini";
      break;
    case GameHomeKind::UsrLocalGames:
      made.game = MakeGame(made.systemFolders[0]);
      made.kind = "native";
      made.source = made.game + "/System/UnrealTournament.ini";
      break;
    case GameHomeKind::Opt:
      made.game = MakeGame(made.systemFolders[1]);
      made.kind = "native";
      made.source = made.game + "/System/UnrealTournament.ini";
      break;
    case GameHomeKind::SteamUserReg: {
      // Proton ran the game's own setup: the key went to the user's registry.
      const fs::path steam = home / ".local/share/Steam";
      const fs::path prefix = steam / "steamapps/compatdata/13240/pfx";
      const fs::path game = steam / "steamapps/common/Unreal Tournament";
      MakePrefix(prefix, std::nullopt);
      WriteFile(prefix / "user.reg", UserReg(ZPath(game)));
      made.game = MakeGame(game, GameFiles::Exe);
      made.prefix = prefix.string();
      made.kind = "steam";
      made.source = (prefix / "user.reg").string();
      break;
    }
    case GameHomeKind::SteamFlatpak:
    case GameHomeKind::SteamFlatpakOld:
    case GameHomeKind::SteamSnap: {
      const fs::path steam = kind == GameHomeKind::SteamFlatpak
                                 ? home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"
                             : kind == GameHomeKind::SteamFlatpakOld
                                 ? home / ".var/app/com.valvesoftware.Steam/data/Steam"
                                 : home / "snap/steam/common/.local/share/Steam";
      WriteAppManifest(steam, "Unreal Tournament");
      copy(steam / "steamapps/common/Unreal Tournament", GameFiles::Exe, "steam",
           steam / "steamapps/appmanifest_13240.acf", steam / "steamapps/compatdata/13240/pfx");
      break;
    }
    case GameHomeKind::SteamNative: {
      const fs::path steam = home / ".steam/debian-installation";
      WriteAppManifest(steam, "Unreal Tournament");
      copy(steam / "steamapps/common/Unreal Tournament", GameFiles::Native, "steam",
           steam / "steamapps/appmanifest_13240.acf", std::nullopt);
      break;
    }
    case GameHomeKind::LutrisGog: {
      const fs::path prefix = home / "Games/gog/unreal-tournament-goty";
      const fs::path game = prefix / "drive_c/GOG Games/Unreal Tournament GOTY";
      copy(game, GameFiles::Exe, "lutris", game / "System/UnrealTournament.exe", prefix);
      break;
    }
    case GameHomeKind::LutrisUnpacked: {
      const fs::path prefix = home / "Games/unreal-tournament";
      const fs::path yml = home / ".config/lutris/games/unreal-tournament-1733000000.yml";
      WriteLutrisYml(yml, prefix / "app/System/UnrealTournament.exe", prefix);
      copy(prefix / "app", GameFiles::Exe, "lutris", yml, prefix);
      break;
    }
    case GameHomeKind::LutrisOtherDisk: {
      const fs::path yml = home / ".local/share/lutris/games/unreal-tournament-1733000000.yml";
      WriteLutrisYml(yml, elsewhere / "UT/System/UnrealTournament.exe", elsewhere / "ut-prefix");
      copy(elsewhere / "UT", GameFiles::Exe, "lutris", yml, elsewhere / "ut-prefix");
      break;
    }
    case GameHomeKind::LutrisNative: {
      const fs::path game = home / "Games/unreal-tournament";
      copy(game, GameFiles::Native, "native", game / "System64", std::nullopt);
      break;
    }
    case GameHomeKind::HeroicNoKey: {
      const fs::path game = home / "Games/Heroic/Unreal Tournament GOTY";
      const fs::path prefix = elsewhere / "Prefixes/Unreal Tournament GOTY";
      WriteHeroic(home / ".config/heroic", game, prefix);
      copy(game, GameFiles::Exe, "heroic", home / ".config/heroic/gog_store/installed.json",
           prefix);
      break;
    }
    case GameHomeKind::HeroicFlatpak: {
      const fs::path config = home / ".var/app/com.heroicgameslauncher.hgl/config/heroic";
      const fs::path game = elsewhere / "Games/Unreal Tournament GOTY";
      // A Proton prefix: Wine's prefix is its pfx/.
      const fs::path proton = elsewhere / "Prefixes/Unreal Tournament GOTY";
      WriteHeroic(config, game, proton);
      copy(game, GameFiles::Exe, "heroic", config / "gog_store/installed.json", proton / "pfx");
      break;
    }
    case GameHomeKind::BottlesCustomPath: {
      const fs::path bottles = elsewhere / "Bottles";
      WriteFile(home / ".local/share/bottles/data.yml",
                "custom_bottles_path: " + bottles.string() + "\nwindow_width: 1200\n");
      inPrefix(bottles / "Unreal-Tournament", "C:\\UnrealTournament",
               bottles / "Unreal-Tournament/drive_c/UnrealTournament");
      made.kind = "bottles";
      break;
    }
    case GameHomeKind::BottlesPlaceholder: {
      const fs::path bottle = elsewhere / "Unreal-Tournament";
      WriteFile(home /
                    ".var/app/com.usebottles.bottles/data/bottles/bottles/Unreal-Tournament/"
                    "placeholder.yml",
                "Path: " + bottle.string() + "\n");
      inPrefix(bottle, "C:\\UnrealTournament", bottle / "drive_c/UnrealTournament");
      made.kind = "bottles";
      break;
    }
    case GameHomeKind::HomeFolder: {
      const fs::path game = home / "UnrealTournament";
      copy(game, GameFiles::Native, "native", game / "System64", std::nullopt);
      break;
    }
    case GameHomeKind::Nothing:
      // Launchers present, the game in none of them: another game of each launcher's
      // records, and folders that only look like the game's.
      MakePrefix(home / ".wine", std::nullopt);
      MakePrefix(home / "Games/some-other-game", "C:\\Other");
      fs::create_directories(home / ".local/share/OldUnreal/UnrealTournament/System");
      fs::create_directories(home / ".local/share/OldUnreal/UnrealTournament/Maps");
      WriteAppManifest(home / ".local/share/Steam", "Unreal Tournament");  // not there
      WriteFile(home / ".local/share/Steam/steamapps/common/Unreal Tournament/Maps/x.unr", "");
      WriteLutrisYml(home / ".config/lutris/games/other-1.yml",
                     home / "Games/other/System/Other.exe", home / "Games/some-other-game");
      WriteHeroic(home / ".config/heroic", home / "Games/Heroic/Other", home / "nowhere");
      break;
  }
  if (made.prefix) made.prefix = fs::canonical(*made.prefix).string();
  return made;
}

// Every kind, in the order of the table above.
inline std::vector<GameHomeKind> EveryHomeKind() {
  std::vector<GameHomeKind> kinds;
  for (int k = 0; k <= static_cast<int>(GameHomeKind::Nothing); ++k) {
    kinds.push_back(static_cast<GameHomeKind>(k));
  }
  return kinds;
}

// The kinds that need nothing outside the home's own root: all but the system
// folders, which need root to plant (the platform tests use stand-ins for them).
inline std::vector<GameHomeKind> HomeKinds() {
  std::vector<GameHomeKind> kinds;
  for (const GameHomeKind kind : EveryHomeKind()) {
    if (kind != GameHomeKind::UsrLocalGames && kind != GameHomeKind::Opt) kinds.push_back(kind);
  }
  return kinds;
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
    case GameHomeKind::SteamUserReg:
      return "SteamUserReg";
    case GameHomeKind::SteamFlatpak:
      return "SteamFlatpak";
    case GameHomeKind::SteamFlatpakOld:
      return "SteamFlatpakOld";
    case GameHomeKind::SteamSnap:
      return "SteamSnap";
    case GameHomeKind::SteamNative:
      return "SteamNative";
    case GameHomeKind::LutrisGog:
      return "LutrisGog";
    case GameHomeKind::LutrisUnpacked:
      return "LutrisUnpacked";
    case GameHomeKind::LutrisOtherDisk:
      return "LutrisOtherDisk";
    case GameHomeKind::LutrisNative:
      return "LutrisNative";
    case GameHomeKind::HeroicNoKey:
      return "HeroicNoKey";
    case GameHomeKind::HeroicFlatpak:
      return "HeroicFlatpak";
    case GameHomeKind::BottlesCustomPath:
      return "BottlesCustomPath";
    case GameHomeKind::BottlesPlaceholder:
      return "BottlesPlaceholder";
    case GameHomeKind::HomeFolder:
      return "HomeFolder";
    case GameHomeKind::Nothing:
      return "Nothing";
  }
  return "?";
}

}  // namespace corvane::testing
