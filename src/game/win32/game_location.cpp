// SPDX-License-Identifier: MIT
#include "game/game_location.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/failure.h"
#include "controls/registry_reader.h"
#include "game/steam_records.h"
#include "paths/ascii.h"
#include "paths/drive_map.h"
#include "platform/system_registry.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

namespace corvane::game {

using paths::DriveMap;
using paths::EqualsNoCase;
using paths::LowerAscii;

namespace {

using Install = GameLocation::Install;
using platform::win32::ErrorText;

// The game's key, below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
constexpr const wchar_t* kGameKey =
    L"SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament";
constexpr const char* kUserGameKey =
    "HKCU\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament";
// A Steam file is a few KiB.
constexpr std::uint64_t kMaxRecordBytes = 4 * 1024 * 1024;

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

KeyHandle OpenKey(HKEY root, const std::wstring& subkey, REGSAM view) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | view,
                    &opened) != ERROR_SUCCESS) {
    return KeyHandle();
  }
  return KeyHandle(opened);
}

// A string value of an open key; nullopt when missing, of another type, or empty.
std::optional<std::string> StringValue(HKEY key, const wchar_t* name) {
  DWORD bytes = 0;
  LSTATUS status = RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
  std::wstring text;
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    status = RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes);
    if (status == ERROR_SUCCESS) {
      text.resize(wcsnlen(text.data(), bytes / sizeof(wchar_t)));
      if (text.empty()) return std::nullopt;
      return platform::win32::Narrow(text);
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadString(HKEY root, const std::wstring& subkey, const wchar_t* name,
                                      REGSAM view) {
  const KeyHandle key = OpenKey(root, subkey, view);
  if (!key) return std::nullopt;
  return StringValue(key.get(), name);
}

DWORD Attributes(const std::string& path) {
  try {
    return GetFileAttributesW(platform::win32::Widen(path).c_str());
  } catch (const Failure&) {
    return INVALID_FILE_ATTRIBUTES;
  }
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Join(std::string folder, const std::string& name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + name;
}

// Steam writes its own folder with forward slashes ("c:/program files (x86)/steam").
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Whether a folder holds the game: Maps\, and System\ with its ini or program.
bool HoldsGame(const std::string& folder) {
  return IsFolder(Join(folder, "Maps")) && (IsFile(Join(folder, "System\\UnrealTournament.exe")) ||
                                            IsFile(Join(folder, "System\\UnrealTournament.ini")));
}

// A small file read whole: a regular file on a disk, of a bounded size, opened so
// that nothing waits on it. nullopt when it is missing; Failure naming it and why
// for any other refusal.
std::optional<std::string> ReadBoundedFile(const std::string& path) {
  std::wstring wide;
  try {
    wide = platform::win32::Widen(path);
  } catch (const Failure&) {
    return std::nullopt;
  }
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    throw Failure("Cannot open " + path + ": " + ErrorText(error));
  }
  const std::unique_ptr<void, decltype(&CloseHandle)> closer(file, &CloseHandle);
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    throw Failure(path + " is not a regular file");
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxRecordBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxRecordBytes / 1024) + " KiB");
  }
  std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  if (!text.empty() &&
      !ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr)) {
    throw Failure("Cannot read " + path + ": " + ErrorText(GetLastError()));
  }
  text.resize(got);
  return text;
}

class Finder {
 public:
  explicit Finder(GameSearch search) : search_(search) {}

  GameLookup Find() {
    // The installer's value decides first, as it always has, unchecked.
    try {
      const std::string folder = platform::MakeSystemRegistry()->RegRead(kGameFolderValue);
      if (!folder.empty() && Offer(Install::WindowsRegistry, folder,
                                   "HKLM\\SOFTWARE\\Unreal Technology\\Installed "
                                   "Apps\\UnrealTournament")) {
        return std::move(lookup_);
      }
    } catch (const Failure&) {
      // Not installed, or not readable: the other records then.
    }
    // The stores' installs often write no such value: the same key of the user, Steam's
    // libraries, and GOG's records.
    if (const auto folder = ReadString(HKEY_CURRENT_USER, kGameKey, L"Folder", 0);
        folder && HoldsGame(*folder) && Offer(Install::WindowsRegistry, *folder, kUserGameKey)) {
      return std::move(lookup_);
    }
    if (FindSteam() || FindGog()) return std::move(lookup_);
    return std::move(lookup_);
  }

 private:
  bool Offer(Install install, const std::string& folder, const std::string& source) {
    std::string key = folder;
    for (char& c : key) c = LowerAscii(c == '/' ? '\\' : c);
    while (key.size() > 3 && key.back() == '\\') key.pop_back();
    if (!seen_.insert(key).second) return Done();
    GameLocation found{install, folder, std::nullopt, source};
    if (!lookup_.game) lookup_.game = found;
    lookup_.installs.push_back(std::move(found));
    return Done();
  }
  bool Done() const { return lookup_.game && search_ == GameSearch::First; }

  template <class Read>
  auto FromRecord(const std::string& file, Read read)
      -> decltype(read(std::string(), std::string())) {
    try {
      const std::optional<std::string> text = ReadBoundedFile(file);
      if (!text) return {};
      return read(*text, file);
    } catch (const Failure& failure) {
      lookup_.unreadable.push_back(failure.description());
      return {};
    }
  }

  // Steam's folder, as its own value names it (the user's, then the machine's), and
  // the libraries its libraryfolders.vdf lists; in each, the game's manifest.
  bool FindSteam() {
    std::optional<std::string> steam =
        ReadString(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", 0);
    if (!steam) {
      steam = ReadString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Valve\\Steam", L"InstallPath",
                         KEY_WOW64_32KEY);
    }
    if (!steam) return false;
    std::vector<std::string> libraries{Backslashed(*steam)};
    for (const std::string& library :
         FromRecord(Join(libraries[0], "steamapps\\libraryfolders.vdf"), steam::LibraryFolders)) {
      libraries.push_back(Backslashed(library));
    }
    std::set<std::string> seen;
    const std::string manifest = "appmanifest_" + std::string(steam::kAppId) + ".acf";
    for (const std::string& library : libraries) {
      std::string key = library;
      for (char& c : key) c = LowerAscii(c);
      if (!seen.insert(key).second) continue;
      const std::string acf = Join(library, "steamapps\\" + manifest);
      const auto dir = FromRecord(acf, steam::InstallDir);
      if (!dir) continue;
      const std::string folder = Join(library, "steamapps\\common\\" + *dir);
      if (HoldsGame(folder) && Offer(Install::Steam, folder, acf)) return true;
    }
    return false;
  }

  // GOG's installers record each game under HKLM\SOFTWARE\GOG.com\Games\<id>, in the
  // 32-bit view, its folder in "path".
  bool FindGog() {
    const KeyHandle games =
        OpenKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games", KEY_WOW64_32KEY);
    if (!games) return false;
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      DWORD length = static_cast<DWORD>(std::size(name));
      const LSTATUS status =
          RegEnumKeyExW(games.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_MORE_DATA) continue;
      if (status != ERROR_SUCCESS) return false;
      const KeyHandle game = OpenKey(games.get(), name, KEY_WOW64_32KEY);
      if (!game) continue;
      const std::optional<std::string> folder = StringValue(game.get(), L"path");
      if (folder && HoldsGame(*folder) &&
          Offer(Install::Gog, *folder,
                "HKLM\\SOFTWARE\\GOG.com\\Games\\" +
                    platform::win32::Narrow(std::wstring_view(name, length)))) {
        return true;
      }
    }
  }

  const GameSearch search_;
  GameLookup lookup_;
  std::set<std::string> seen_;
};

}  // namespace

// Windows: the installer's value, then the user's, Steam's and GOG's records.
GameLookup FindGameOnSystem(GameSearch search) {
  return Finder(search).Find();
}

GameLookup FindGameOnSystem() {
  return FindGameOnSystem(GameSearch::First);
}

}  // namespace corvane::game
