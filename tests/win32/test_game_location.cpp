// SPDX-License-Identifier: MIT
// Where the installer's value is missing, the game is found through the other
// records a store leaves: the same key of the user, Steam's libraries and GOG's
// installs. The test seeds each in the registry of the Wine prefix it runs in, with
// the installer's value set aside for its length.

#include <gtest/gtest.h>

#include "game/game_location.h"
#include "platform/system_registry.h"
#include "platform/win32/wide_text.h"
#include "temp_folder.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::platform {

using game::FindGameOnSystem;
using game::GameLookup;
using game::GameSearch;
using game::KindName;

namespace {

using corvane::testing::TempFolder;

constexpr const wchar_t* kGameKey =
    L"SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament";

// Sets a string value, making its key; `view` as for RegCreateKeyExW.
void SetString(HKEY root, const std::wstring& key, const wchar_t* name, const std::string& value,
               REGSAM view = 0) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                            &opened, nullptr),
            ERROR_SUCCESS);
  const std::wstring wide = win32::Widen(value);
  EXPECT_EQ(RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(opened);
}

void DeleteTree(HKEY root, const std::wstring& key, REGSAM view = 0) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS | view, &opened) != ERROR_SUCCESS) return;
  RegDeleteTreeW(opened, nullptr);
  RegCloseKey(opened);
  RegDeleteKeyExW(root, key.c_str(), view, 0);
}

// The game's folder as the stores leave it: Maps\ and System\ with the program.
std::string MakeGame(const TempFolder& t, const std::string& name) {
  t.AddFolder(name);
  t.AddFolder(name + "\\Maps");
  t.AddFolder(name + "\\System");
  t.AddFile(name + "\\System\\UnrealTournament.exe", "MZ");
  return t / name;
}

// The installer's value set aside, and every record this test seeds removed, at the
// end of each test.
class WithoutTheInstallersValue : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key) ==
        ERROR_SUCCESS) {
      wchar_t text[1024];
      DWORD bytes = sizeof text;
      if (RegGetValueW(key, nullptr, L"folder", RRF_RT_REG_SZ, nullptr, text, &bytes) ==
          ERROR_SUCCESS) {
        saved_ = win32::Narrow(text);
        RegDeleteValueW(key, L"folder");
      }
      RegCloseKey(key);
    }
    Clean();
  }
  void TearDown() override {
    Clean();
    if (saved_) SetString(HKEY_LOCAL_MACHINE, kGameKey, L"folder", *saved_, KEY_WOW64_32KEY);
  }
  static void Clean() {
    DeleteTree(HKEY_CURRENT_USER, kGameKey);
    DeleteTree(HKEY_CURRENT_USER, L"Software\\Valve\\Steam");
    DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Valve\\Steam", KEY_WOW64_32KEY);
    DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games", KEY_WOW64_32KEY);
  }

  TempFolder t_;
  std::optional<std::string> saved_;
};

// Steam's library file, naming its own folder (as Steam writes it, with escaped
// backslashes) and a second library.
std::string LibraryFolders(const std::vector<std::string>& libraries) {
  std::string text = "\"libraryfolders\"\n{\n";
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    std::string escaped;
    for (const char c : libraries[i]) {
      if (c == '\\') escaped += '\\';
      escaped += c;
    }
    text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + escaped +
            "\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n";
  }
  return text + "}\n";
}

TEST_F(WithoutTheInstallersValue, NothingRecordedIsNoGame) {
  const GameLookup lookup = FindGameOnSystem();
  EXPECT_FALSE(lookup.game.has_value());
  EXPECT_TRUE(lookup.installs.empty());
}

TEST_F(WithoutTheInstallersValue, TheUsersKeyIsTakenWhenItHoldsTheGame) {
  const std::string game = MakeGame(t_, "UT");
  SetString(HKEY_CURRENT_USER, kGameKey, L"Folder", t_ / "Elsewhere");  // no game there
  EXPECT_FALSE(FindGameOnSystem().game.has_value());
  SetString(HKEY_CURRENT_USER, kGameKey, L"Folder", game);
  const GameLookup lookup = FindGameOnSystem();
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->folder, game);
  EXPECT_EQ(KindName(lookup.game->install), std::string("registry"));
  EXPECT_EQ(MakeSystemRegistry(lookup)->RegRead(kGameFolderValue), game);
}

TEST_F(WithoutTheInstallersValue, SteamsLibrariesLeadToItsManifest) {
  t_.AddFolder("Steam");
  t_.AddFolder("Steam\\steamapps");
  t_.AddFolder("Library");
  t_.AddFolder("Library\\steamapps");
  t_.AddFolder("Library\\steamapps\\common");
  const std::string game = MakeGame(t_, "Library\\steamapps\\common\\Unreal Tournament");
  t_.AddFile("Steam\\steamapps\\libraryfolders.vdf",
             LibraryFolders({t_ / "Steam", t_ / "Library"}));
  t_.AddFile("Library\\steamapps\\appmanifest_13240.acf",
             "\"AppState\"\n{\n\t\"appid\"\t\t\"13240\"\n\t\"installdir\"\t\t\"Unreal "
             "Tournament\"\n}\n");
  // Steam keeps its folder with forward slashes.
  std::string steam = t_ / "Steam";
  for (char& c : steam) {
    if (c == '\\') c = '/';
  }
  SetString(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", steam);
  const GameLookup lookup = FindGameOnSystem();
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->folder, game);
  EXPECT_EQ(KindName(lookup.game->install), std::string("steam"));
  EXPECT_EQ(lookup.game->source, t_ / "Library\\steamapps\\appmanifest_13240.acf");
  EXPECT_EQ(MakeSystemRegistry(lookup)->RegRead(kGameFolderValue), game);
}

TEST_F(WithoutTheInstallersValue, ADamagedSteamFileIsToldAndHidesNothing) {
  t_.AddFolder("Steam");
  t_.AddFolder("Steam\\steamapps");
  t_.AddFile("Steam\\steamapps\\libraryfolders.vdf", "\"libraryfolders\"\n{\n");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Valve\\Steam", L"InstallPath", t_ / "Steam",
            KEY_WOW64_32KEY);
  t_.AddFolder("GOG Games");
  const std::string game = MakeGame(t_, "GOG Games\\Unreal Tournament GOTY");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games\\1207658691", L"path", game,
            KEY_WOW64_32KEY);
  const GameLookup lookup = FindGameOnSystem();
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->folder, game);
  ASSERT_EQ(lookup.unreadable.size(), 1u);
  EXPECT_NE(lookup.unreadable[0].find("libraryfolders.vdf is damaged"), std::string::npos)
      << lookup.unreadable[0];
}

TEST_F(WithoutTheInstallersValue, GogsRecordsAreLookedThroughForTheGame) {
  // Another GOG game first, then this one.
  t_.AddFolder("Other");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games\\1111111111", L"path", t_ / "Other",
            KEY_WOW64_32KEY);
  const std::string game = MakeGame(t_, "UTGOTY");
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games\\1207658691", L"path", game,
            KEY_WOW64_32KEY);
  const GameLookup lookup = FindGameOnSystem(GameSearch::Every);
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->folder, game);
  EXPECT_EQ(KindName(lookup.game->install), std::string("gog"));
  EXPECT_EQ(lookup.game->source, "HKLM\\SOFTWARE\\GOG.com\\Games\\1207658691");
  EXPECT_EQ(lookup.installs.size(), 1u);
}

// Every record, in order: the user's key, Steam, GOG; each folder once.
TEST_F(WithoutTheInstallersValue, EveryRecordInItsOrder) {
  const std::string user = MakeGame(t_, "User");
  const std::string gog = MakeGame(t_, "Gog");
  SetString(HKEY_CURRENT_USER, kGameKey, L"Folder", user);
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games\\1", L"path", gog, KEY_WOW64_32KEY);
  SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games\\2", L"path", user, KEY_WOW64_32KEY);
  const GameLookup lookup = FindGameOnSystem(GameSearch::Every);
  ASSERT_EQ(lookup.installs.size(), 2u);
  EXPECT_EQ(lookup.installs[0].folder, user);
  EXPECT_EQ(lookup.installs[1].folder, gog);
  // The installer's value, when set, stays first and decides.
  SetString(HKEY_LOCAL_MACHINE, kGameKey, L"folder", "C:\\UnrealTournament", KEY_WOW64_32KEY);
  EXPECT_EQ(FindGameOnSystem().game->folder, "C:\\UnrealTournament");
}

}  // namespace
}  // namespace corvane::platform
