// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "controls/failure.h"
#include "controls/registry_reader.h"
#include "game/game_location.h"
#include "game/posix/game_places.h"
#include "game/posix/launcher_records.h"
#include "game/steam_records.h"
#include "paths/ascii.h"
#include "platform/posix/bounded_file.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/wine_registry.h"

namespace corvane::game {

using paths::DriveMap;
using paths::EqualsNoCase;
using platform::DrivesOfWinePrefix;
using platform::WineRegistry;

namespace {

namespace fs = std::filesystem;
using Install = GameLocation::Install;

// The last component of the game's key: a registry that names the game holds it.
constexpr std::string_view kGameKeyWord = "UnrealTournament]";

// A launcher's record is a few KiB; a list of every installed game far below this.
constexpr std::uint64_t kMaxRecordBytes = 4 * 1024 * 1024;

// Where the game's installers put it inside a prefix's drive_c: its own installer,
// GOG's offline setup, GOG Galaxy and Steam for Windows (64- and 32-bit prefixes).
constexpr const char* kInstallerFolders[] = {
    "UnrealTournament",
    "GOG Games/Unreal Tournament GOTY",
    "Program Files (x86)/GOG Galaxy/Games/Unreal Tournament GOTY",
    "Program Files/GOG Galaxy/Games/Unreal Tournament GOTY",
    "Program Files (x86)/Steam/steamapps/common/Unreal Tournament",
    "Program Files/Steam/steamapps/common/Unreal Tournament",
};

// What the game's System/ holds: the ini once run, the Windows program, the native
// programs of the community patch.
constexpr const char* kGameFiles[] = {
    "UnrealTournament.ini", "UnrealTournament.exe", "ut-bin", "ut-bin-x86", "ut-bin-amd64",
};

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// A Wine prefix: what wineboot makes, drive letters and the machine's registry.
bool IsPrefix(const fs::path& folder) {
  return IsFolder(folder / "dosdevices") && Exists(folder / "system.reg");
}

// The folders in a folder, by name, so that the first found is the same every time.
std::vector<fs::path> Subfolders(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The files of a folder ending in `extension`, by name.
std::vector<fs::path> FilesEnding(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > extension.size() && name.ends_with(extension)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Canonical(const fs::path& folder) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  return (error ? folder : canonical).string();
}

class Finder {
 public:
  Finder(const GamePlaces& places, GameSearch search) : places_(places), search_(search) {}

  GameLookup Find() {
    if (places_.winePrefix) {
      fs::path prefix = *places_.winePrefix;
      // Proton's compatdata/<appid> holds the prefix in pfx/.
      if (!Exists(prefix / "system.reg") && IsFolder(prefix / "pfx")) prefix /= "pfx";
      TryPrefix(prefix, Install::WinePrefix);
      if (!lookup_.game && IsFolder(prefix / "dosdevices")) lookup_.winePrefix = prefix.string();
      return std::move(lookup_);
    }
    if (places_.home) {
      if (FindInRecords() || FindInDefaultPrefixes()) return std::move(lookup_);
    }
    if (FindNative()) return std::move(lookup_);
    // Nothing found: the drives stay those of ~/.wine, as a Wine user expects.
    if (!lookup_.game && places_.home && IsFolder(Home() / ".wine" / "dosdevices")) {
      lookup_.winePrefix = (Home() / ".wine").string();
    }
    return std::move(lookup_);
  }

 private:
  fs::path Home() const { return *places_.home; }
  fs::path DataHome() const {
    return places_.dataHome ? fs::path(*places_.dataHome) : Home() / ".local" / "share";
  }
  fs::path ConfigHome() const {
    return places_.configHome ? fs::path(*places_.configHome) : Home() / ".config";
  }

  // Takes an install: the first is the chosen one. Gives whether the look is done.
  bool Offer(Install install, const fs::path& folder, const std::optional<fs::path>& prefix,
             const std::string& source) {
    const std::string canonical = Canonical(folder);
    if (!seen_.insert(canonical).second) return Done();
    GameLocation found{install, canonical,
                       prefix ? std::optional<std::string>(prefix->string()) : std::nullopt,
                       source};
    if (!lookup_.game) {
      lookup_.game = found;
      lookup_.winePrefix = found.prefix;
    }
    lookup_.installs.push_back(std::move(found));
    return Done();
  }
  bool Done() const { return lookup_.game && search_ == GameSearch::First; }

  // A launcher's file, whole; nullopt when it is missing or cannot be read (then
  // noted).
  std::optional<std::string> ReadRecord(const fs::path& file) {
    try {
      return platform::posix::ReadBoundedFile(file.string(), kMaxRecordBytes);
    } catch (const Failure& failure) {
      lookup_.unreadable.push_back(failure.description());
      return std::nullopt;
    }
  }

  // Runs a reading of a record's text; a damaged one is noted and gives nothing.
  template <class Read>
  auto FromRecord(const fs::path& file, Read read) -> decltype(read(std::string(), file.string())) {
    const std::optional<std::string> text = ReadRecord(file);
    if (!text) return {};
    try {
      return read(*text, file.string());
    } catch (const Failure& failure) {
      lookup_.unreadable.push_back(failure.description());
      return {};
    }
  }

  // --- The launchers' records ---------------------------------------------------

  bool FindInRecords() { return FindSteam() || FindLutris() || FindHeroic() || FindBottles(); }

  std::vector<fs::path> SteamRoots() const {
    const fs::path flatpak = Home() / ".var/app/com.valvesoftware.Steam";
    return {Home() / ".local/share/Steam",
            Home() / ".steam/steam",
            Home() / ".steam/root",
            Home() / ".steam/debian-installation",
            flatpak / ".local/share/Steam",
            flatpak / "data/Steam",
            Home() / "snap/steam/common/.local/share/Steam"};
  }

  // Steam's roots, then the libraries they list, each once (~/.steam/steam is
  // mostly a link to another root).
  const std::vector<fs::path>& SteamLibraries() {
    if (steamLibraries_) return *steamLibraries_;
    steamLibraries_.emplace();
    std::set<std::string> seen;
    const auto add = [&](const fs::path& library) {
      std::error_code error;
      const fs::path canonical = fs::canonical(library, error);
      if (!error && IsFolder(canonical) && seen.insert(canonical.string()).second) {
        steamLibraries_->push_back(library);
      }
    };
    for (const fs::path& root : SteamRoots()) {
      if (IsFolder(root / "steamapps")) add(root);
    }
    // Each root once (~/.steam/steam is mostly a link), then what it lists.
    const std::size_t roots = steamLibraries_->size();
    for (std::size_t i = 0; i < roots; ++i) {
      const fs::path root = (*steamLibraries_)[i];
      const auto listed = FromRecord(root / "steamapps/libraryfolders.vdf", steam::LibraryFolders);
      for (const std::string& library : listed) {
        if (library.starts_with("/")) add(library);
      }
    }
    return *steamLibraries_;
  }

  bool FindSteam() {
    const std::string manifest = "appmanifest_" + std::string(steam::kAppId) + ".acf";
    for (const fs::path& library : SteamLibraries()) {
      const fs::path acf = library / "steamapps" / manifest;
      if (!Exists(acf)) continue;
      const auto dir = FromRecord(acf, steam::InstallDir);
      if (!dir) continue;
      const fs::path folder = library / "steamapps/common" / *dir;
      if (!HoldsGame(folder.string())) continue;
      const fs::path pfx = library / "steamapps/compatdata" / steam::kAppId / "pfx";
      if (Offer(Install::Steam, folder, IsPrefix(pfx) ? std::optional(pfx) : std::nullopt,
                acf.string())) {
        return true;
      }
    }
    return false;
  }

  bool FindLutris() {
    const fs::path flatpak = Home() / ".var/app/net.lutris.Lutris";
    for (const fs::path& games : {ConfigHome() / "lutris/games", DataHome() / "lutris/games",
                                  flatpak / "config/lutris/games", flatpak / "data/lutris/games"}) {
      for (const fs::path& yml : FilesEnding(games, ".yml")) {
        const posix::LutrisGame game = FromRecord(yml, posix::ReadLutrisGame);
        std::optional<fs::path> prefix;
        if (game.prefix && game.prefix->starts_with("/")) prefix = *game.prefix;
        if (game.exe) {
          fs::path exe = *game.exe;
          if (exe.is_relative() && prefix) exe = *prefix / exe;
          // The program lies in the game's System/ (or System64/).
          const fs::path system = exe.parent_path();
          const std::string name = system.filename().string();
          if (exe.is_absolute() &&
              (EqualsNoCase(name, "System") || EqualsNoCase(name, "System64")) &&
              HoldsGame(system.parent_path().string())) {
            const std::optional<fs::path> holder =
                prefix && IsPrefix(*prefix) ? prefix : std::nullopt;
            if (Offer(Install::Lutris, system.parent_path(), holder, yml.string())) return true;
            continue;
          }
        }
        if (prefix && TryPrefix(*prefix, Install::Lutris)) return true;
      }
    }
    return false;
  }

  bool FindHeroic() {
    for (const fs::path& heroic :
         {ConfigHome() / "heroic", Home() / ".var/app/com.heroicgameslauncher.hgl/config/heroic"}) {
      const fs::path installed = heroic / "gog_store/installed.json";
      for (const posix::HeroicInstall& install :
           FromRecord(installed, posix::ReadHeroicInstalled)) {
        if (!install.installPath.starts_with("/") || !HoldsGame(install.installPath)) continue;
        std::optional<fs::path> prefix;
        if (!install.appName.empty() && install.appName.find('/') == std::string::npos) {
          const auto named =
              FromRecord(heroic / "GamesConfig" / (install.appName + ".json"),
                         [&](const std::string& text, const std::string& source) {
                           return posix::ReadHeroicWinePrefix(text, install.appName, source);
                         });
          // A Proton prefix keeps Wine's in pfx/.
          if (named && IsPrefix(*named)) {
            prefix = *named;
          } else if (named && IsPrefix(fs::path(*named) / "pfx")) {
            prefix = fs::path(*named) / "pfx";
          }
        }
        if (Offer(Install::Heroic, install.installPath, prefix, installed.string())) return true;
      }
    }
    return false;
  }

  std::vector<fs::path> BottlesRoots() const {
    return {DataHome() / "bottles", Home() / ".var/app/com.usebottles.bottles/data/bottles"};
  }

  bool FindBottles() {
    for (const fs::path& root : BottlesRoots()) {
      // Bottles made in a folder of the user's choice.
      const fs::path data = root / "data.yml";
      const auto custom = Exists(data) ? FromRecord(data, posix::ReadBottlesCustomPath)
                                       : std::optional<std::string>();
      if (custom && custom->starts_with("/")) {
        for (const fs::path& bottle : Subfolders(*custom)) {
          if (TryPrefix(bottle, Install::Bottles)) return true;
        }
      }
      // A bottle kept elsewhere leaves a placeholder with its path.
      for (const fs::path& bottle : Subfolders(root / "bottles")) {
        const fs::path placeholder = bottle / "placeholder.yml";
        if (!Exists(placeholder)) continue;
        const auto path = FromRecord(placeholder, posix::ReadBottlesPlaceholder);
        if (path && path->starts_with("/") && TryPrefix(*path, Install::Bottles)) return true;
      }
    }
    return false;
  }

  // --- The default prefixes -----------------------------------------------------

  bool FindInDefaultPrefixes() {
    if (TryPrefix(Home() / ".wine", Install::WinePrefix)) return true;
    for (const fs::path& games : {Home() / "Games", Home() / "Games/gog"}) {
      for (const fs::path& folder : Subfolders(games)) {
        if (TryPrefix(folder, Install::Lutris)) return true;
      }
    }
    const fs::path heroic = Home() / "Games" / "Heroic" / "Prefixes";
    for (const fs::path& base : {heroic, heroic / "default"}) {
      for (const fs::path& folder : Subfolders(base)) {
        if (TryPrefix(folder, Install::Heroic) || TryPrefix(folder / "pfx", Install::Heroic)) {
          return true;
        }
      }
    }
    for (const fs::path& root : BottlesRoots()) {
      for (const fs::path& folder : Subfolders(root / "bottles")) {
        if (TryPrefix(folder, Install::Bottles)) return true;
      }
    }
    for (const fs::path& library : SteamLibraries()) {
      for (const fs::path& folder : Subfolders(library / "steamapps" / "compatdata")) {
        if (TryPrefix(folder / "pfx", Install::Steam)) return true;
      }
    }
    return false;
  }

  // --- Native installs ----------------------------------------------------------

  bool FindNative() {
    std::vector<fs::path> folders;
    if (places_.home || places_.dataHome) {
      folders.push_back(DataHome() / "OldUnreal" / "UnrealTournament");
    }
    if (places_.home) {
      folders.push_back(Home() / "UnrealTournament");
      for (const fs::path& games : {Home() / "Games", Home() / "Games/gog"}) {
        for (const fs::path& folder : Subfolders(games)) folders.push_back(folder);
      }
    }
    for (const std::string& folder : places_.systemFolders) folders.emplace_back(folder);
    for (const fs::path& folder : folders) {
      const auto shown = HoldsGame(folder.string());
      if (shown && Offer(Install::Native, folder, std::nullopt, *shown)) return true;
    }
    return false;
  }

  // --- Prefixes -----------------------------------------------------------------

  // The folder a registry file of the prefix names for the game; nullopt when it
  // names none, or cannot be read (then noted).
  std::optional<std::string> NamedIn(const fs::path& file, bool quickLook) {
    try {
      const WineRegistry registry(file.string());
      // A launcher's prefixes are often many, of other games: the first look passes
      // over a registry that never mentions the game, for a fraction of a lookup.
      if (quickLook && !registry.Mentions(kGameKeyWord)) return std::nullopt;
      return registry.Find(kGameFolderValue);
    } catch (const Failure& failure) {
      lookup_.unreadable.push_back(failure.description());
      return std::nullopt;
    }
  }

  // Whether a prefix holds the game: a folder its registry names, seen through its
  // drive letters, else one of the installers' folders in drive_c.
  bool TryPrefix(const fs::path& prefix, Install install) {
    if (!IsPrefix(prefix)) return false;
    if (!triedPrefixes_.insert(Canonical(prefix)).second) return false;
    // ~/.wine and $WINEPREFIX are read whole, so that any damage there is told.
    const bool quickLook = install != Install::WinePrefix;
    std::optional<DriveMap> drives;
    for (const char* file : {"system.reg", "user.reg"}) {
      // The user's registry may be missing from a prefix made by hand.
      if (std::string_view(file) == "user.reg" && !Exists(prefix / file)) continue;
      const std::optional<std::string> named = NamedIn(prefix / file, quickLook);
      if (!named || named->empty()) continue;
      if (!drives) drives = DrivesOfWinePrefix(prefix.string());
      const std::optional<std::string> folder = drives->ToNative(*named);
      if (!folder || !folder->starts_with("/") || !HoldsGame(*folder)) continue;
      if (Offer(install, *folder, prefix, (prefix / file).string())) return true;
    }
    for (const char* inside : kInstallerFolders) {
      const fs::path folder = prefix / "drive_c" / inside;
      const auto shown = HoldsGame(folder.string());
      if (shown && Offer(install, folder, prefix, *shown)) return true;
    }
    return false;
  }

  const GamePlaces& places_;
  const GameSearch search_;
  GameLookup lookup_;
  std::set<std::string> seen_;           // the games' folders found
  std::set<std::string> triedPrefixes_;  // each prefix is looked into once
  std::optional<std::vector<fs::path>> steamLibraries_;
};

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> HoldsGame(const std::string& folder) {
  const fs::path path = folder;
  if (!IsFolder(path / "Maps")) return std::nullopt;
  for (const char* name : kGameFiles) {
    const fs::path file = path / "System" / name;
    std::error_code error;
    if (fs::is_regular_file(file, error)) return file.string();
  }
  if (IsFolder(path / "System64")) return (path / "System64").string();
  return std::nullopt;
}

GamePlaces GamePlaces::FromEnvironment() {
  GamePlaces places;
  places.winePrefix = Environment("WINEPREFIX");
  places.home = Environment("HOME");
  // The XDG rule: a relative path is to be ignored.
  places.dataHome = Environment("XDG_DATA_HOME");
  if (places.dataHome && !places.dataHome->starts_with("/")) places.dataHome.reset();
  places.configHome = Environment("XDG_CONFIG_HOME");
  if (places.configHome && !places.configHome->starts_with("/")) places.configHome.reset();
  return places;
}

GameLookup FindGame(const GamePlaces& places, GameSearch search) {
  return Finder(places, search).Find();
}

GameLookup FindGameOnSystem(GameSearch search) {
  return FindGame(GamePlaces::FromEnvironment(), search);
}

GameLookup FindGameOnSystem() {
  return FindGameOnSystem(GameSearch::First);
}

}  // namespace corvane::game
