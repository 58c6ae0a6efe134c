// SPDX-License-Identifier: MIT
#include "listing/listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "listing/lister.h"
#include "listing/natural_order.h"
#include "listing/pattern.h"
#include "paths/drive_map.h"
#include "platform/system_lister.h"
#include "temp_folder.h"

namespace corvane::platform {

using listing::FolderSnapshot;
using listing::ListerClocks;
using listing::Listing;
using listing::NaturalLess;
using listing::NetworkTest;
using listing::Pattern;
using paths::Drive;
using paths::DriveMap;

namespace {

using corvane::testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> Names(const FolderSnapshot& folder) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < folder.size(); ++i) names.emplace_back(folder.name(i));
  return names;
}

std::vector<std::string> Names(const Listing& listing) {
  std::vector<std::string> names;
  for (int i = 0; i < listing.count(); ++i) names.emplace_back(listing.name(i));
  return names;
}

// Sets a folder's modification time to a fixed moment long past; its change time
// becomes now, so the folder's stamp differs from any earlier one.
void SetOldModificationTime(const std::string& path) {
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string FailureOf(void (*action)(const std::string&), const std::string& path) {
  try {
    action(path);
  } catch (const Failure& failure) {
    return failure.description();
  }
  return "no failure";
}

TEST(FolderSnapshot, SortsInNaturalOrder) {
  FolderSnapshot folder({"map10.unr", "Map2.unr", "map1.unr", "b", "A", "a", "file01", "file1"});
  EXPECT_THAT(Names(folder),
              ElementsAre("A", "a", "b", "file01", "file1", "map1.unr", "Map2.unr", "map10.unr"));
  EXPECT_EQ(FolderSnapshot().size(), 0u);
  EXPECT_EQ(FolderSnapshot(std::vector<std::string>{}).size(), 0u);
}

// The snapshot sorts records of key slices, level by level, after skipping the start
// that all keys share; random names with long shared starts, long digit runs and
// names equal but for case or leading zeros reach every level and the fall-back to
// bytes, with and without a start common to every name.
TEST(FolderSnapshot, AgreesWithNaturalLessOnRandomNames) {
  const std::string alphabet = "00123aAbB._\xc3\xa9";
  const std::vector<std::string> starts = {"", "file", "FILE", "file0000000",
                                           "a_long_shared_start_"};
  for (std::string common : {"", "Common start 0042 "}) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> start(0, starts.size() - 1);
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i) {
      std::string name = common + starts[start(random)];
      std::size_t n = length(random);
      for (std::size_t j = 0; j < n; ++j) name.push_back(alphabet[pick(random)]);
      names.push_back(name);
      if (i % 10 == 0) names.push_back(name);  // the same name twice
    }
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    EXPECT_EQ(Names(FolderSnapshot(names)), expected) << "common start \"" << common << "\"";
  }
}

// Keys are folded on a second thread once a folder proves big, and the start that all
// keys share is only known at the end: names that share a long start for thousands of
// names before one breaks it, names past a block of storage, and names long enough
// for the long length form must all come out in the order NaturalLess gives.
TEST(FolderSnapshot, AgreesWithNaturalLessWhereTheSharedStartShrinksLate) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> number(0, 99999);
  std::vector<std::string> names;
  for (int i = 0; i < 9000; ++i) {
    names.push_back("Shared start of many names " + std::to_string(number(random)) + "-" +
                    std::to_string(i) + (i % 3 == 0 ? ".TXT" : ".txt"));
  }
  names.emplace_back("Shared start of many");  // breaks the start after 9000 names
  names.emplace_back("shared START of many names 7");
  for (int i = 0; i < 4000; ++i) {
    names.push_back(std::string(250 + i % 40, 'x') + std::to_string(number(random)));
  }
  names.emplace_back(70000, 'y');
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  FolderSnapshot folder(names);
  EXPECT_EQ(Names(folder), expected);
  EXPECT_GT(folder.bytes(), 1u << 20);  // more than one block of names
}

TEST(Listing, KeepsTheMatchingNamesInFolderOrder) {
  auto folder = std::make_shared<const FolderSnapshot>(
      std::vector<std::string>{"b.TXT", "a.doc", "a10.txt", "a9.txt", "readme"});
  EXPECT_THAT(Names(Listing(folder, "*.txt")), ElementsAre("a9.txt", "a10.txt", "b.TXT"));
  EXPECT_THAT(Names(Listing(folder, "*.*")), ElementsAreArray(Names(*folder)));
  EXPECT_THAT(Names(Listing(folder, "*.doc;*")), ElementsAreArray(Names(*folder)));
  EXPECT_EQ(Listing(folder, "*.pdf").count(), 0);
  EXPECT_EQ(Listing().count(), 0);
}

// A big folder's names are matched in the order they are stored and the matches
// then read in sorted order: the rows must be those of the plain walk.
TEST(Listing, BigFolderListsTheSameRowsAsAPlainWalk) {
  std::vector<std::string> names;
  for (int i = 0; i < 70000; ++i) {
    names.push_back((i % 7 == 0 ? "A" : "b") + std::to_string(i * 7919 % 70000) +
                    (i % 3 == 0 ? ".TXT" : ".dat"));
  }
  auto folder = std::make_shared<const FolderSnapshot>(names);
  for (const char* pattern : {"*.txt", "a*;*.dat", "*9.*", "nothing"}) {
    std::vector<std::string> expected;
    for (const std::string& name : Names(*folder)) {
      if (Pattern(pattern).Matches(name)) expected.push_back(name);
    }
    EXPECT_EQ(Names(Listing(folder, pattern)), expected) << pattern;
  }
}

class RealFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"b.txt", "A.txt", "map10.unr", "map2.unr", "with blank.txt", "semi;colon.txt",
          "[bracket].txt", "star*.txt", "line\nbreak.txt", "\xff\xfe latin1 \xe9.txt", ".hidden"}) {
      root_.Write(name, "x");
    }
    ASSERT_EQ(mkdir((root_ / "sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ / "Sub10").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ / ".git").c_str(), 0755), 0);
    ASSERT_EQ(symlink("b.txt", (root_ / "link to file").c_str()), 0);
    ASSERT_EQ(symlink("sub", (root_ / "link to folder").c_str()), 0);
    ASSERT_EQ(symlink("missing", (root_ / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("b.txt", (root_ / ".hidden link").c_str()), 0);
  }

  TempFolder root_;
};

TEST_F(RealFolder, ReadFolderKeepsFilesAndLinksToFilesByteExact) {
  EXPECT_THAT(Names(ReadFolder(root_.path())),
              ElementsAre("[bracket].txt", "A.txt", "b.txt", "line\nbreak.txt", "link to file",
                          "map2.unr", "map10.unr", "semi;colon.txt", "star*.txt", "with blank.txt",
                          "\xff\xfe latin1 \xe9.txt"));
}

TEST_F(RealFolder, SubfoldersKeepFoldersAndLinksToFolders) {
  EXPECT_THAT(ReadFolder(root_.path()).subfolders(), ElementsAre("link to folder", "sub", "Sub10"));
  EXPECT_THAT(ReadFolder(root_ / "sub").subfolders(), ElementsAre());
}

TEST_F(RealFolder, UnreadableFoldersFailWithTheSystemsDescription) {
  auto read = [](const std::string& path) { ReadFolder(path); };
  auto listed = [](const std::string& path) { MakeSystemLister()->Folder(path); };
  for (auto action : std::vector<void (*)(const std::string&)>{read, listed}) {
    EXPECT_EQ(FailureOf(action, root_ / "missing"), "No such file or directory");
    EXPECT_EQ(FailureOf(action, root_ / "b.txt"), "Not a directory");
    EXPECT_EQ(FailureOf(action, root_ / "dangling"), "No such file or directory");
    EXPECT_EQ(FailureOf(action, root_ / "link to folder"), "no failure");
  }
}

TEST_F(RealFolder, ListerReadsAFolderOnceForBothLists) {
  auto lister = MakeSystemLister();
  auto first = lister->List(root_.path(), "*.txt");
  auto second = lister->List(root_.path(), "*.txt");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->count(), 8);
  auto all = lister->List(root_.path(), "*.*");
  EXPECT_EQ(all->count(), 11);
  EXPECT_EQ(all->folder(), first->folder());
  EXPECT_EQ(lister->reads(), 1u);
}

TEST_F(RealFolder, ListerReadsAgainAfterTheFolderChanged) {
  auto lister = MakeSystemLister();
  auto before = lister->List(root_.path(), "*.txt");
  root_.Write("c.txt");
  SetOldModificationTime(root_.path());
  auto after = lister->List(root_.path(), "*.txt");
  EXPECT_EQ(lister->reads(), 2u);
  EXPECT_NE(before, after);
  EXPECT_EQ(after->count(), before->count() + 1);
  EXPECT_EQ(lister->List(root_.path(), "*.txt"), after);
  EXPECT_EQ(lister->reads(), 2u);
}

TEST_F(RealFolder, ListerPassesOnTheFailure) {
  auto lister = MakeSystemLister();
  EXPECT_THROW(lister->List(root_ / "missing", "*.*"), Failure);
  EXPECT_EQ(lister->List(root_ / "sub", "*.*")->count(), 0);
  ASSERT_EQ(rmdir((root_ / "sub").c_str()), 0);
  EXPECT_THROW(lister->List(root_ / "sub", "*.*"), Failure);
}

// A change within one tick of the file system's clock leaves the folder's stamp as it
// was; only the age rules can catch it.
TEST_F(RealFolder, ListerTrustsAFreshlyModifiedFolderOnlyBriefly) {
  auto now = std::chrono::steady_clock::now();
  ListerClocks clocks;
  clocks.steady = [&] { return now; };
  auto lister = MakeSystemLister(clocks);

  lister->List(root_.path(), "*.*");  // the folder was modified just now
  now += std::chrono::milliseconds(400);
  lister->List(root_.path(), "*.*");
  EXPECT_EQ(lister->reads(), 1u);
  now += std::chrono::milliseconds(200);
  lister->List(root_.path(), "*.*");
  EXPECT_EQ(lister->reads(), 2u);

  SetOldModificationTime(root_.path());
  lister->List(root_.path(), "*.*");
  EXPECT_EQ(lister->reads(), 3u);
  now += std::chrono::hours(1);
  lister->List(root_.path(), "*.*");
  EXPECT_EQ(lister->reads(), 3u);
}

// A network share stamps the folder by the server's clock, which may lag ours, and a
// change within the server's tick leaves the stamp as it was: however settled the
// stamp looks, a read serves only the lists of one folder change.
TEST_F(RealFolder, ListerReadsANetworkFolderAgainOnEveryFolderChange) {
  auto now = std::chrono::steady_clock::now();
  ListerClocks clocks;
  clocks.steady = [&] { return now; };
  const std::string share = root_.path();
  const std::string local = root_ / "sub";
  SetOldModificationTime(share);
  SetOldModificationTime(local);
  auto lister =
      MakeSystemLister(clocks, [&](const std::string& folder) { return folder == share; });

  lister->Folder(share);  // the folder list, then both file lists
  lister->List(share, "*.txt");
  lister->List(share, "*.*");
  EXPECT_EQ(lister->reads(), 1u);

  lister->List(local, "*.*");  // away and back within the fresh window
  lister->List(share, "*.*");
  EXPECT_EQ(lister->reads(), 3u);

  now += std::chrono::hours(1);  // no other folder in between, but long after
  lister->List(share, "*.*");
  EXPECT_EQ(lister->reads(), 4u);

  lister->List(local, "*.*");  // a settled local folder still serves from the cache
  EXPECT_EQ(lister->reads(), 4u);
}

// The program's lister asks the drive types only once the first folder is listed, and
// then treats a folder on a network drive as such: away and back reads it again.
TEST_F(RealFolder, ProgramListerAsksTheDriveTypesLateAndOnce) {
  class Types : public DriveTypeQuery {
   public:
    int GetDriveTypeA(const std::string& root) override {
      return root == "n:\\" ? kDriveRemote : kDriveFixed;
    }
  } types;
  const std::string share = root_.path();
  const std::string local = root_ / "sub";
  SetOldModificationTime(share);
  SetOldModificationTime(local);
  const DriveMap drives({{'c', local}, {'n', share}});
  int asked = 0;
  auto lister = MakeProgramLister(drives, [&]() -> DriveTypeQuery& {
    ++asked;
    return types;
  });
  EXPECT_EQ(asked, 0);

  lister->List(local, "*.*");
  lister->List(share, "*.*");
  lister->List(local, "*.*");  // a settled local folder serves from the cache
  lister->List(share, "*.*");  // the network folder is read again
  EXPECT_EQ(lister->reads(), 3u);
  EXPECT_EQ(asked, 1);
}

// A folder stamped by a clock ahead of ours, as a server's may be, never counts as
// settled: only the fresh window shares its read.
TEST_F(RealFolder, ListerNeverTrustsAStampLaterThanTheRead) {
  auto now = std::chrono::steady_clock::now();
  ListerClocks clocks;
  clocks.steady = [&] { return now; };
  const auto ahead = std::chrono::system_clock::now() + std::chrono::hours(1);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ahead.time_since_epoch());
  timespec times[2] = {{static_cast<time_t>(seconds.count()), 0},
                       {static_cast<time_t>(seconds.count()), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, root_.path().c_str(), times, 0), 0);
  auto lister = MakeSystemLister(clocks);

  lister->List(root_.path(), "*.*");
  lister->List(root_.path(), "*.txt");
  EXPECT_EQ(lister->reads(), 1u);
  now += std::chrono::hours(2);
  lister->List(root_.path(), "*.*");
  EXPECT_EQ(lister->reads(), 2u);
}

class FixedDriveTypes : public DriveTypeQuery {
 public:
  int GetDriveTypeA(const std::string& rootPath) override {
    asked.push_back(rootPath);
    return rootPath == "N:\\" || rootPath == "n:\\" ? kDriveRemote : kDriveFixed;
  }
  std::vector<std::string> asked;
};

TEST_F(RealFolder, NetworkDrivesAsksAboutTheDriveThatHoldsTheFolder) {
  FixedDriveTypes types;
  const DriveMap drives({Drive{'c', root_.path()}, Drive{'n', root_ / "sub"}});
  const NetworkTest onNetwork = NetworkDrives(drives, types);
  EXPECT_TRUE(onNetwork(root_ / "sub"));
  EXPECT_FALSE(onNetwork(root_.path()));
  EXPECT_FALSE(onNetwork("/nowhere/at/all"));
  EXPECT_THAT(types.asked, ElementsAre("n:\\", "c:\\"));
}

}  // namespace
}  // namespace corvane::platform
