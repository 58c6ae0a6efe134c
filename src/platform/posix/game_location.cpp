// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include "controls/failure.h"
#include "controls/registry.h"
#include "platform/ascii.h"
#include "platform/os.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/game_places.h"
#include "platform/wine_registry.h"

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;
using Install = GameLocation::Install;

// The last component of the game's key: a registry that names the game holds it.
constexpr std::string_view kGameKeyWord = "UnrealTournament]";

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

// Steam's list of its libraries: each "path" value (and, in the older layout, each
// numbered value) of steamapps/libraryfolders.vdf. A file that is no regular file
// or is far larger than any such list is left alone.
std::vector<fs::path> ListedLibraries(const fs::path& steam) {
  constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
  const fs::path file = steam / "steamapps" / "libraryfolders.vdf";
  std::error_code error;
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxBytes || error) {
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(kMaxBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));

  // The text is quoted strings (with \\ and \" escapes) and braces.
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' || text[i] == '}') {
      tokens.emplace_back(1, text[i]);
    } else if (text[i] == '"') {
      std::string token;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        token += text[i];
      }
      tokens.push_back("\"" + token);
    }
  }
  std::vector<fs::path> libraries;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string& key = tokens[i];
    const std::string& value = tokens[i + 1];
    if (key.size() < 2 || key[0] != '"' || value.size() < 2 || value[0] != '"') continue;
    const std::string_view name = std::string_view(key).substr(1);
    const bool numbered =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (EqualsNoCase(name, "path") || numbered) {
      const std::string path = value.substr(1);
      if (path.starts_with("/")) libraries.emplace_back(path);
      ++i;
    }
  }
  return libraries;
}

class Finder {
 public:
  explicit Finder(const GamePlaces& places) : places_(places) {}

  GameLookup Find() {
    if (places_.winePrefix) {
      fs::path prefix = *places_.winePrefix;
      // Proton's compatdata/<appid> holds the prefix in pfx/.
      if (!Exists(prefix / "system.reg") && IsFolder(prefix / "pfx")) prefix /= "pfx";
      if (!TryPrefix(prefix, Install::WinePrefix) && IsFolder(prefix / "dosdevices")) {
        lookup_.winePrefix = prefix.string();
      }
      return std::move(lookup_);
    }
    if ((places_.home && FindInPrefixes()) || FindNative()) return std::move(lookup_);
    // Nothing found: the drives stay those of ~/.wine, as a Wine user expects.
    if (places_.home && IsFolder(Home() / ".wine" / "dosdevices")) {
      lookup_.winePrefix = (Home() / ".wine").string();
    }
    return std::move(lookup_);
  }

 private:
  fs::path Home() const { return *places_.home; }
  fs::path DataHome() const {
    return places_.dataHome ? fs::path(*places_.dataHome) : Home() / ".local" / "share";
  }

  bool FindInPrefixes() {
    if (TryPrefix(Home() / ".wine", Install::WinePrefix)) return true;
    for (const fs::path& folder : Subfolders(Home() / "Games")) {
      if (TryPrefix(folder, Install::Lutris)) return true;
    }
    const fs::path heroic = Home() / "Games" / "Heroic" / "Prefixes";
    for (const fs::path& base : {heroic, heroic / "default"}) {
      for (const fs::path& folder : Subfolders(base)) {
        if (TryPrefix(folder, Install::Heroic) || TryPrefix(folder / "pfx", Install::Heroic)) {
          return true;
        }
      }
    }
    for (const fs::path& bottles :
         {DataHome() / "bottles" / "bottles",
          Home() / ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
      for (const fs::path& folder : Subfolders(bottles)) {
        if (TryPrefix(folder, Install::Bottles)) return true;
      }
    }
    for (const fs::path& library : SteamLibraries()) {
      for (const fs::path& folder : Subfolders(library / "steamapps" / "compatdata")) {
        if (TryPrefix(folder / "pfx", Install::SteamProton)) return true;
      }
    }
    return false;
  }

  // Steam's own folders, then the libraries they list, each once.
  std::vector<fs::path> SteamLibraries() const {
    std::vector<fs::path> libraries;
    std::set<fs::path> seen;
    const auto add = [&](const fs::path& library) {
      std::error_code error;
      const fs::path canonical = fs::canonical(library, error);
      if (!error && IsFolder(canonical) && seen.insert(canonical).second) {
        libraries.push_back(library);
      }
    };
    const std::vector<fs::path> steams{Home() / ".local" / "share" / "Steam",
                                       Home() / ".steam" / "steam"};
    for (const fs::path& steam : steams) add(steam);
    for (const fs::path& steam : steams) {
      for (const fs::path& library : ListedLibraries(steam)) add(library);
    }
    return libraries;
  }

  bool FindNative() {
    std::vector<fs::path> folders;
    if (places_.home || places_.dataHome) {
      folders.push_back(DataHome() / "OldUnreal" / "UnrealTournament");
    }
    for (const std::string& folder : places_.systemFolders) folders.emplace_back(folder);
    for (const fs::path& folder : folders) {
      if (!IsFolder(folder / "System") || !IsFolder(folder / "Maps")) continue;
      std::error_code error;
      const fs::path canonical = fs::canonical(folder, error);
      lookup_.game = GameLocation{Install::Native, (error ? folder : canonical).string(), {}};
      return true;
    }
    return false;
  }

  // Whether a prefix holds the game: its registry names a folder, and the folder, seen
  // through the prefix's drive letters, exists. A registry that cannot be read is
  // noted and passed over.
  bool TryPrefix(const fs::path& prefix, Install install) {
    if (!IsPrefix(prefix)) return false;
    const std::string systemReg = (prefix / "system.reg").string();
    std::optional<std::string> named;
    try {
      const WineRegistry registry(systemReg);
      // A launcher's prefixes are often many, of other games: the first look passes
      // over a registry that never mentions the game, for a fraction of a lookup.
      // ~/.wine and $WINEPREFIX are read whole, so that any damage there is told.
      if (install != Install::WinePrefix && !registry.Mentions(kGameKeyWord)) return false;
      named = registry.Find(kGameFolderValue);
    } catch (const Failure& failure) {
      lookup_.unreadable.push_back(failure.description());
      return false;
    }
    if (!named || named->empty()) return false;
    const std::optional<std::string> folder = DrivesOfWinePrefix(prefix.string()).ToNative(*named);
    if (!folder || !folder->starts_with("/") || !IsFolder(*folder)) return false;
    lookup_.game = GameLocation{install, *folder, prefix.string()};
    lookup_.winePrefix = prefix.string();
    return true;
  }

  const GamePlaces& places_;
  GameLookup lookup_;
};

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

GamePlaces GamePlaces::FromEnvironment() {
  GamePlaces places;
  places.winePrefix = Environment("WINEPREFIX");
  places.home = Environment("HOME");
  // The XDG rule: a relative path is to be ignored.
  places.dataHome = Environment("XDG_DATA_HOME");
  if (places.dataHome && !places.dataHome->starts_with("/")) places.dataHome.reset();
  return places;
}

GameLookup FindGame(const GamePlaces& places) {
  return Finder(places).Find();
}

GameLookup FindGameOnSystem() {
  return FindGame(GamePlaces::FromEnvironment());
}

}  // namespace corvane::platform
