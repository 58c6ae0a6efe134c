// SPDX-License-Identifier: MIT
// The look for the game over fixture homes: one for each kind of Linux install, and
// the rules around them (an explicit WINEPREFIX, the order, unreadable registries).
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_location.h"
#include "game/posix/game_places.h"
#include "game_homes.h"
#include "paths/drive_map.h"
#include "platform/system_drives.h"
#include "platform/system_registry.h"
#include "platform/system_services.h"
#include "temp_folder.h"

namespace corvane::game {

using paths::DriveMap;
using platform::MakeSystemDriveMap;
using platform::MakeSystemRegistry;

namespace {

namespace fs = std::filesystem;
using corvane::testing::GameHome;
using corvane::testing::GameHomeKind;
using corvane::testing::MakeGameHome;
using corvane::testing::TempFolder;
using ::testing::HasSubstr;
using Install = GameLocation::Install;
namespace game_homes = corvane::testing::game_homes;

GamePlaces PlacesOf(const GameHome& home) {
  GamePlaces places;
  places.home = home.home;
  places.systemFolders = home.systemFolders;
  return places;
}

class EachKindOfInstall : public ::testing::TestWithParam<GameHomeKind> {};

TEST_P(EachKindOfInstall, IsFoundWithItsPrefixFolderAndRecord) {
  TempFolder t;
  const GameHome home = MakeGameHome(GetParam(), t.path());
  const GameLookup lookup = FindGame(PlacesOf(home));

  EXPECT_THAT(lookup.unreadable, ::testing::IsEmpty());
  if (home.game.empty()) {
    EXPECT_FALSE(lookup.game.has_value()) << lookup.game->folder;
    EXPECT_THAT(lookup.installs, ::testing::IsEmpty());
    // The drives stay those of ~/.wine, as before there was a look.
    EXPECT_EQ(lookup.winePrefix, home.home + "/.wine");
    return;
  }
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(KindName(lookup.game->install), home.kind);
  EXPECT_EQ(lookup.game->folder, home.game);
  EXPECT_EQ(lookup.game->prefix, home.prefix);
  EXPECT_EQ(lookup.game->source, home.source);
  EXPECT_EQ(lookup.winePrefix, home.prefix);
  ASSERT_EQ(lookup.installs.size(), 1u);
  EXPECT_EQ(lookup.installs[0].folder, home.game);

  // The drives and the registry the windows take follow: a prefix's C: is its
  // drive_c, a native folder lies on the machine's c:; and the registry value the
  // start folder reads leads to the game.
  const DriveMap drives = MakeSystemDriveMap(lookup);
  const auto registry = MakeSystemRegistry(lookup);
  const std::string named = registry->RegRead(kGameFolderValue);
  EXPECT_EQ(drives.ToNative(named), home.game) << named;
  if (home.prefix) {
    EXPECT_EQ(drives.find('c')->root, fs::canonical(*home.prefix + "/drive_c").string());
  } else {
    EXPECT_EQ(drives.find('c')->root, "/");
    EXPECT_EQ(drives.DriveOf(home.game)->letter, 'c');
  }

  // A look for every install finds the same one, and no other.
  const GameLookup every = FindGame(PlacesOf(home), GameSearch::Every);
  ASSERT_EQ(every.installs.size(), 1u);
  EXPECT_EQ(every.installs[0].folder, home.game);
  EXPECT_EQ(every.installs[0].source, home.source);
}

INSTANTIATE_TEST_SUITE_P(Homes, EachKindOfInstall,
                         ::testing::ValuesIn(corvane::testing::EveryHomeKind()),
                         [](const ::testing::TestParamInfo<GameHomeKind>& info) {
                           return std::string(corvane::testing::NameOf(info.param));
                         });

class GameLookupRules : public ::testing::Test {
 protected:
  TempFolder t_;
  std::string Home() const { return t_ / "home"; }
  GamePlaces Places() const {
    GamePlaces places;
    places.home = Home();
    places.systemFolders = {t_ / "usr-local-games-ut", t_ / "opt-ut"};
    return places;
  }
};

TEST_F(GameLookupRules, AnExplicitWineprefixWinsEvenWithoutTheGame) {
  MakeGameHome(GameHomeKind::Lutris, t_.path());
  game_homes::MakePrefix(t_ / "mine", std::nullopt);
  GamePlaces places = Places();
  places.winePrefix = t_ / "mine";
  const GameLookup lookup = FindGame(places);
  EXPECT_FALSE(lookup.game.has_value());
  EXPECT_EQ(lookup.winePrefix, t_ / "mine");
}

TEST_F(GameLookupRules, AProtonCompatdataWineprefixStandsForItsPfx) {
  const std::string compatdata = t_ / "steamapps/compatdata/13240";
  game_homes::MakePrefix(compatdata + "/pfx", "C:\\UnrealTournament");
  const std::string game = game_homes::MakeGame(compatdata + "/pfx/drive_c/UnrealTournament");
  GamePlaces places = Places();
  places.winePrefix = compatdata;
  const GameLookup lookup = FindGame(places);
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->install, Install::WinePrefix);
  EXPECT_EQ(lookup.game->folder, game);
  EXPECT_EQ(lookup.winePrefix, compatdata + "/pfx");
}

// Records first, then the default prefixes (~/.wine first among them), then the
// native folders; a look for every install lists them all in that order, each once.
TEST_F(GameLookupRules, RecordsComeBeforeDefaultPrefixesAndThoseBeforeNative) {
  MakeGameHome(GameHomeKind::Lutris, t_.path());
  MakeGameHome(GameHomeKind::CommunityPatch, t_.path());
  EXPECT_EQ(FindGame(Places()).game->install, Install::Lutris);
  game_homes::MakePrefix(Home() + "/.wine", "C:\\UnrealTournament");
  game_homes::MakeGame(Home() + "/.wine/drive_c/UnrealTournament");
  EXPECT_EQ(FindGame(Places()).game->install, Install::WinePrefix);
  MakeGameHome(GameHomeKind::SteamFlatpak, t_.path());
  EXPECT_EQ(FindGame(Places()).game->install, Install::Steam);

  const GameLookup every = FindGame(Places(), GameSearch::Every);
  std::vector<std::string> kinds;
  for (const GameLocation& install : every.installs) kinds.push_back(KindName(install.install));
  EXPECT_THAT(kinds, ::testing::ElementsAre("steam", "wine", "lutris", "native"));
  EXPECT_EQ(every.game->folder, every.installs[0].folder);
  EXPECT_EQ(every.winePrefix, every.installs[0].prefix);
}

// One folder that several records name is one install, listed once, first as the
// most explicit record names it.
TEST_F(GameLookupRules, AFolderNamedTwiceIsOneInstall) {
  const GameHome home = MakeGameHome(GameHomeKind::LutrisUnpacked, t_.path());
  // The prefix's registry names the same folder.
  game_homes::WriteFile(Home() + "/Games/unreal-tournament/user.reg",
                        game_homes::UserReg("C:\\..\\app"));
  const GameLookup every = FindGame(Places(), GameSearch::Every);
  ASSERT_EQ(every.installs.size(), 1u);
  EXPECT_EQ(every.installs[0].source, home.source);
}

TEST_F(GameLookupRules, APrefixNamingAMissingFolderIsPassedOver) {
  game_homes::MakePrefix(Home() + "/.wine", "C:\\UnrealTournament");  // never installed there
  MakeGameHome(GameHomeKind::Bottles, t_.path());
  const GameLookup lookup = FindGame(Places());
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->install, Install::Bottles);
}

TEST_F(GameLookupRules, TheXdgDataHomeHoldsTheCommunityPatchFolder) {
  const std::string game = game_homes::MakeGame(t_ / "data/OldUnreal/UnrealTournament");
  GamePlaces places = Places();
  EXPECT_FALSE(FindGame(places).game.has_value());
  places.dataHome = t_ / "data";
  ASSERT_TRUE(FindGame(places).game.has_value());
  EXPECT_EQ(FindGame(places).game->folder, game);
}

// A folder is the game by what it holds, whoever names it.
TEST_F(GameLookupRules, AFolderIsTheGameByWhatItHolds) {
  struct Case {
    std::vector<std::string> files;  // folders end in "/"
    bool game;
  };
  const std::vector<Case> cases{
      {{"System/", "Maps/"}, false},
      {{"System/UnrealTournament.ini", "Maps/"}, true},
      {{"System/UnrealTournament.exe", "Maps/"}, true},
      {{"System/ut-bin-amd64", "Maps/"}, true},
      {{"System64/", "Maps/"}, true},
      {{"System/UnrealTournament.exe"}, false},
      {{"System/UnrealTournament.ini/", "Maps/"}, false},  // a folder of that name
      {{"System/Other.exe", "Maps/"}, false},
  };
  for (const Case& c : cases) {
    TempFolder t;
    for (const std::string& file : c.files) {
      if (file.ends_with("/")) {
        fs::create_directories(t / file);
      } else {
        game_homes::WriteFile(t / file, "");
      }
    }
    SCOPED_TRACE(::testing::PrintToString(c.files));
    EXPECT_EQ(HoldsGame(t.path()).has_value(), c.game);
  }
  // A registry naming a folder that does not hold the game is passed over.
  game_homes::MakePrefix(Home() + "/.wine", "C:\\Games\\UT");
  fs::create_directories(Home() + "/.wine/drive_c/Games/UT/Maps");
  EXPECT_FALSE(FindGame(Places()).game.has_value());
}

// A damaged registry is told, with its file and the reason, and passed over.
TEST_F(GameLookupRules, UnreadableRegistriesAreToldAndPassedOver) {
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> make;  // replaces system.reg
    const char* reason;
  };
  const std::vector<Damage> damages{
      {"utf16",
       [](const std::string& reg) {
         game_homes::WriteFile(reg, std::string("\xFF\xFEW\0I\0N\0E\0", 10));
       },
       "not a Wine registry file"},
      {"cut off",
       [](const std::string& reg) {
         game_homes::WriteFile(reg,
                               "WINE REGISTRY Version 2\n\n[Software\\\\A] 1\n\"v\"=hex:01,\\\n");
       },
       "truncated"},
      {"binary",
       [](const std::string& reg) {
         game_homes::WriteFile(reg, std::string("WINE REGISTRY Version 2\n\x7f\x45LF\0\1", 30));
       },
       "malformed"},
      {"fifo",
       [](const std::string& reg) {
         fs::remove(reg);
         ASSERT_EQ(::mkfifo(reg.c_str(), 0600), 0);
       },
       "not a regular file"},
      {"device",
       [](const std::string& reg) {
         fs::remove(reg);
         fs::create_symlink("/dev/zero", reg);
       },
       "not a regular file"},
      {"one endless line",
       [](const std::string& reg) {
         game_homes::WriteFile(reg, "WINE REGISTRY Version 2\n" + std::string(2 << 20, 'x'));
       },
       "line 2 is longer than 1 MiB"},
      {"2 GiB",
       [](const std::string& reg) {
         game_homes::WriteFile(reg, "WINE REGISTRY Version 2\n");
         fs::resize_file(reg, 2ULL << 30);  // sparse: nothing is written
       },
       "larger than 128 MiB"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempFolder t;
    const GameHome home = MakeGameHome(GameHomeKind::Heroic, t.path());
    // Where no installer puts it: only the registry names it.
    game_homes::MakePrefix(home.home + "/.wine", "C:\\Games\\UT");
    game_homes::MakeGame(home.home + "/.wine/drive_c/Games/UT");
    const std::string reg = home.home + "/.wine/system.reg";
    damage.make(reg);
    GamePlaces places;
    places.home = home.home;
    places.systemFolders = {};
    const GameLookup lookup = FindGame(places);
    ASSERT_EQ(lookup.unreadable.size(), 1u);
    EXPECT_THAT(lookup.unreadable[0], HasSubstr(reg));
    EXPECT_THAT(lookup.unreadable[0], HasSubstr(damage.reason));
    ASSERT_TRUE(lookup.game.has_value());
    EXPECT_EQ(lookup.game->install, Install::Heroic);

    // With WINEPREFIX naming it, it is the only place: no game, and why.
    places.winePrefix = home.home + "/.wine";
    const GameLookup alone = FindGame(places);
    EXPECT_FALSE(alone.game.has_value());
    ASSERT_EQ(alone.unreadable.size(), 1u);
    EXPECT_THAT(alone.unreadable[0], HasSubstr(damage.reason));
  }
}

// A launcher's file that cannot be read is told, with its name and the reason, and
// neither stops the look nor hides the game found elsewhere.
TEST_F(GameLookupRules, BrokenLauncherFilesAreToldAndHideNothing) {
  struct Damage {
    const char* file;  // under the home
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const auto text = [](std::string bytes) {
    return [bytes](const std::string& path) { game_homes::WriteFile(path, bytes); };
  };
  const auto fifo = [](const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  };
  const std::vector<Damage> damages{
      {".local/share/Steam/steamapps/libraryfolders.vdf", text("\"libraryfolders\"\n{\n\"0\"\n{"),
       "is damaged at line 4: a block is not closed"},
      {".local/share/Steam/steamapps/libraryfolders.vdf", text(std::string(200, '{')),
       "is damaged at line 1"},
      {".local/share/Steam/steamapps/appmanifest_13240.acf", fifo, "is not a regular file"},
      {".steam/steam/steamapps/appmanifest_13240.acf", text("\"AppState\" {\"installdir\""),
       "has no value"},
      {".config/lutris/games/ut-1.yml", text("game:\n  exe: [unclosed\n"), "is damaged"},
      {".config/lutris/games/ut-2.yml", text(std::string(5 << 20, '#')), "larger than 4096 KiB"},
      {".config/heroic/gog_store/installed.json", text("{\"installed\": [{\"install_path\": "),
       "is damaged"},
      {".config/heroic/gog_store/installed.json",
       [](const std::string& path) { fs::create_directories(path); }, "is not a regular file"},
      {".local/share/bottles/data.yml", fifo, "is not a regular file"},
      {".local/share/bottles/bottles/ut/placeholder.yml", text("Path: [\n"), "is damaged"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.file);
    TempFolder t;
    const GameHome home = MakeGameHome(GameHomeKind::CommunityPatch, t.path());
    // Steam, Lutris, Heroic and Bottles present, each with the damaged file.
    fs::create_directories(home.home + "/.local/share/Steam/steamapps");
    fs::create_directories(home.home + "/.steam");
    fs::create_directory_symlink(home.home + "/.local/share/Steam", home.home + "/.steam/steam");
    fs::create_directories(home.home + "/.local/share/bottles/bottles/ut");
    const std::string file = home.home + "/" + damage.file;
    damage.make(file);
    GamePlaces places = PlacesOf(home);
    const GameLookup lookup = FindGame(places);
    ASSERT_TRUE(lookup.game.has_value());
    EXPECT_EQ(lookup.game->folder, home.game);
    ASSERT_EQ(lookup.unreadable.size(), 1u);
    EXPECT_THAT(lookup.unreadable[0], HasSubstr(fs::path(damage.file).filename().string()));
    EXPECT_THAT(lookup.unreadable[0], HasSubstr(damage.reason));
  }
}

TEST_F(GameLookupRules, WithoutAHomeOnlyTheSystemFoldersAreLookedAt) {
  game_homes::MakeGame(t_ / "usr-local-games-ut");
  GamePlaces places;
  places.systemFolders = {t_ / "usr-local-games-ut"};
  const GameLookup lookup = FindGame(places);
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->install, Install::Native);
  EXPECT_FALSE(lookup.winePrefix.has_value());
}

}  // namespace
}  // namespace corvane::game
