// SPDX-License-Identifier: MIT
// The look for the game over fixture homes: one for each kind of Linux install, and
// the rules around them (an explicit WINEPREFIX, the order, unreadable registries).
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game_homes.h"
#include "platform/drive_map.h"
#include "platform/posix/game_places.h"
#include "platform/system_services.h"
#include "temp_folder.h"

namespace corvane::platform {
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

struct Row {
  GameHomeKind kind;
  std::optional<Install> install;  // nullopt: nothing found
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << corvane::testing::NameOf(row.kind);
}

class EachKindOfInstall : public ::testing::TestWithParam<Row> {};

TEST_P(EachKindOfInstall, IsFoundWithItsPrefixAndFolder) {
  const Row& row = GetParam();
  TempFolder t;
  const GameHome home = MakeGameHome(row.kind, t.path());
  const GameLookup lookup = FindGame(PlacesOf(home));

  EXPECT_THAT(lookup.unreadable, ::testing::IsEmpty());
  if (!row.install) {
    EXPECT_FALSE(lookup.game.has_value()) << lookup.game->folder;
    // The drives stay those of ~/.wine, as before there was a look.
    EXPECT_EQ(lookup.winePrefix, home.home + "/.wine");
    return;
  }
  ASSERT_TRUE(lookup.game.has_value());
  EXPECT_EQ(lookup.game->install, *row.install);
  EXPECT_EQ(lookup.game->folder, home.game);
  EXPECT_EQ(lookup.game->prefix, home.prefix);
  EXPECT_EQ(lookup.winePrefix, home.prefix);

  // The drives and the registry the windows take follow: a prefix's C: is its
  // drive_c, a native folder lies on the machine's c:; and the registry value the
  // start folder reads leads to the game.
  const DriveMap drives = DriveMap::System(lookup);
  const auto registry = MakeSystemRegistry(lookup);
  const std::string named = registry->RegRead(kGameFolderValue);
  EXPECT_EQ(drives.ToNative(named), home.game) << named;
  if (home.prefix) {
    EXPECT_EQ(drives.find('c')->root, fs::canonical(*home.prefix + "/drive_c").string());
  } else {
    EXPECT_EQ(drives.find('c')->root, "/");
    EXPECT_EQ(drives.DriveOf(home.game)->letter, 'c');
  }
}

INSTANTIATE_TEST_SUITE_P(Homes, EachKindOfInstall,
                         ::testing::Values(Row{GameHomeKind::PlainWine, Install::WinePrefix},
                                           Row{GameHomeKind::Lutris, Install::Lutris},
                                           Row{GameHomeKind::Heroic, Install::Heroic},
                                           Row{GameHomeKind::HeroicProton, Install::Heroic},
                                           Row{GameHomeKind::Bottles, Install::Bottles},
                                           Row{GameHomeKind::BottlesFlatpak, Install::Bottles},
                                           Row{GameHomeKind::SteamProton, Install::SteamProton},
                                           Row{GameHomeKind::SteamLibrary, Install::SteamProton},
                                           Row{GameHomeKind::CommunityPatch, Install::Native},
                                           Row{GameHomeKind::UsrLocalGames, Install::Native},
                                           Row{GameHomeKind::Opt, Install::Native},
                                           Row{GameHomeKind::Nothing, std::nullopt}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(corvane::testing::NameOf(info.param.kind));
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

TEST_F(GameLookupRules, HomeWineComesBeforeTheLaunchersAndTheLaunchersBeforeNative) {
  MakeGameHome(GameHomeKind::Lutris, t_.path());
  MakeGameHome(GameHomeKind::CommunityPatch, t_.path());
  EXPECT_EQ(FindGame(Places()).game->install, Install::Lutris);
  game_homes::MakePrefix(Home() + "/.wine", "C:\\UnrealTournament");
  game_homes::MakeGame(Home() + "/.wine/drive_c/UnrealTournament");
  EXPECT_EQ(FindGame(Places()).game->install, Install::WinePrefix);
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

TEST_F(GameLookupRules, ANativeFolderNeedsSystemAndMaps) {
  fs::create_directories(t_ / "opt-ut/System");
  EXPECT_FALSE(FindGame(Places()).game.has_value());
  fs::create_directories(t_ / "opt-ut/Maps");
  EXPECT_EQ(FindGame(Places()).game->install, Install::Native);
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
    game_homes::MakePrefix(home.home + "/.wine", "C:\\UnrealTournament");
    game_homes::MakeGame(home.home + "/.wine/drive_c/UnrealTournament");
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
}  // namespace corvane::platform
