// SPDX-License-Identifier: MIT
// Steam's text files as Steam writes them, old and new, and as damage leaves them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "game/steam_records.h"

namespace corvane::game::steam {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(SteamRecords, LibraryFoldersOfEitherLayout) {
  // Today's: a block for each library, its "path" inside.
  EXPECT_THAT(
      LibraryFolders("\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-1\"\n"
                     "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/Steam\"\n"
                     "\t\t\"apps\"\n\t\t{\n\t\t\t\"13240\"\t\t\"1\"\n\t\t}\n\t}\n"
                     "\t\"1\"\n\t{\n\t\t\"PATH\"\t\t\"D:\\\\Steam \\\"Games\\\"\"\n\t}\n}\n",
                     "f"),
      ElementsAre("/home/p/.local/share/Steam", "D:\\Steam \"Games\""));
  // The older: numbered values, "LibraryFolders" at the top; comments, a BOM.
  EXPECT_THAT(LibraryFolders("\xEF\xBB\xBF\"LibraryFolders\" // libraries\n{\n"
                             "\t\"TimeNextStatsReport\"\t\"1\"\n\t\"1\"\t\"/mnt/lib\"\n}\n",
                             "f"),
              ElementsAre("/mnt/lib"));
  EXPECT_THAT(LibraryFolders("", "f"), IsEmpty());
}

TEST(SteamRecords, InstallDirIsOneFolderName) {
  const auto acf = [](const std::string& dir) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"13240\"\n\t\"installdir\"\t\t\"" + dir +
           "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\" [$WIN32]\n\t}\n}\n";
  };
  EXPECT_EQ(InstallDir(acf("Unreal Tournament"), "f"), "Unreal Tournament");
  for (const char* bad : {"", ".", "..", "../../etc", "a/b", "a\\\\b"}) {
    EXPECT_EQ(InstallDir(acf(bad), "f"), std::nullopt) << bad;
  }
  EXPECT_EQ(InstallDir("\"Other\" { \"installdir\" \"x\" }", "f"), std::nullopt);
}

TEST(SteamRecords, DamageIsAFailureNamingTheFileAndLine) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"\"a\"\n{\n\"b\" \"c\"\n", "line 4: a block is not closed"},
      {"\"a\" \"b\"\n}", "line 2: a \"}\" closes no block"},
      {"\"a\" {\n\"b\"\n}", "line 3: the key \"b\" has no value"},
      {"\"a\" \"b", "a quoted string is not closed"},
      {"{", "a \"{\" stands where a key belongs"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text, "/x/libraryfolders.vdf");
      ADD_FAILURE() << c.text;
    } catch (const Failure& failure) {
      EXPECT_THAT(failure.description(), HasSubstr("/x/libraryfolders.vdf is damaged at "));
      EXPECT_THAT(failure.description(), HasSubstr(c.reason));
    }
  }
  // Nesting far past any Steam file is refused before it can run out of stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "\"k\" {";
  EXPECT_THROW(Parse(deep, "f"), Failure);
  std::string fine;
  for (int i = 0; i < kMaxDepth; ++i) fine += "\"k\" {";
  for (int i = 0; i < kMaxDepth; ++i) fine += "}";
  EXPECT_NO_THROW(Parse(fine, "f"));
}

}  // namespace
}  // namespace corvane::game::steam
