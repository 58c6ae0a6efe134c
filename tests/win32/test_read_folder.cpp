// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "listing/listing.h"
#include "platform/system_lister.h"
#include "platform/win32/error_text.h"
#include "temp_folder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace corvane::platform {

using listing::FolderSnapshot;

namespace {

using testing::TempFolder;

// Collects the snapshot's names by index, in the order the snapshot holds them, so a test can
// compare the whole order against one vector at once.
std::vector<std::string> Names(const FolderSnapshot& snapshot) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < snapshot.size(); ++i) names.emplace_back(snapshot.name(i));
  return names;
}

// What the file and folder lists must not show, beside what they must show.
class ReadFolderTest : public ::testing::Test {
 protected:
  // Five visible files with mixed case, digits and non-ASCII letters, beside entries every listing
  // must leave out: hidden and system files and folders, and names starting with a dot. Each test
  // gets its own fixture and so its own folder.
  void SetUp() override {
    for (const char* name : {"map10.txt", "Map2.txt", "b.TXT", "Жизнь.txt", "é.txt"}) {
      folder_.AddFile(name);
    }
    folder_.AddFile("hidden.txt", "", FILE_ATTRIBUTE_HIDDEN);
    folder_.AddFile("system.txt", "", FILE_ATTRIBUTE_SYSTEM);
    folder_.AddFile(".profile");
    folder_.AddFolder("sub10");
    folder_.AddFolder("Sub9");
    folder_.AddFolder("hidden folder", FILE_ATTRIBUTE_HIDDEN);
    folder_.AddFolder("system folder", FILE_ATTRIBUTE_SYSTEM);
    folder_.AddFolder(".git");
  }

  TempFolder folder_;
};

// Natural order compares digit runs as numbers and ignores case: Map2 precedes map10 because 2 <
// 10, and b.TXT precedes Map2 although 'M' sorts before 'b' by code. The same list is expected
// whether the path ends in a backslash, a slash or neither.
TEST_F(ReadFolderTest, ListsVisibleFilesInNaturalOrder) {
  const std::vector<std::string> expected = {"b.TXT", "Map2.txt", "map10.txt", "é.txt",
                                             "Жизнь.txt"};
  EXPECT_EQ(Names(ReadFolder(folder_.path())), expected);
  EXPECT_EQ(Names(ReadFolder(folder_.path() + "\\")), expected);
  EXPECT_EQ(Names(ReadFolder(folder_.path() + "/")), expected);
}

// Sub9 precedes sub10 by comparing 9 with 10, whatever the capital S; the hidden, system and dot
// folders must not appear.
TEST_F(ReadFolderTest, ListsVisibleSubfoldersInNaturalOrder) {
  const std::vector<std::string> expected = {"Sub9", "sub10"};
  EXPECT_EQ(ReadFolder(folder_.path()).subfolders(), expected);
}

// An empty folder is no failure: it gives zero entries and no subfolders.
TEST(ReadFolderEmptyTest, AnEmptyFolderHasNoEntries) {
  TempFolder folder;
  EXPECT_EQ(ReadFolder(folder.path()).size(), 0u);
  EXPECT_TRUE(ReadFolder(folder.path()).subfolders().empty());
}

TEST(ReadFolderFailureTest, AFolderThatCannotBeReadFailsWithTheSystemsDescription) {
  TempFolder folder;
  folder.AddFile("file.txt");
  const std::string missing = folder / "missing";
  const std::string file = folder / "file.txt";
  // Runs the call and returns the failure's description, or "no failure" if it returns normally,
  // so two readers' outcomes can be compared as plain text.
  auto description = [](auto read) {
    try {
      read();
    } catch (const Failure& failure) {
      return failure.description();
    }
    return std::string("no failure");
  };
  // What a file given as a folder gives differs between Windows versions and Wine.
  for (const std::string& path : {missing, file}) {
    // Both the missing path and the file must fail, and the lister's Folder must give the same
    // words as ReadFolder; only the missing path's text is pinned below.
    const std::string read = description([&] { ReadFolder(path); });
    EXPECT_NE(read, "no failure") << path;
    EXPECT_EQ(description([&] { MakeSystemLister()->Folder(path); }), read) << path;
  }
  // A missing folder must give the system's path-not-found text unchanged.
  EXPECT_EQ(description([&] { ReadFolder(missing); }), win32::ErrorText(ERROR_PATH_NOT_FOUND));
}

// Two patterns over an unchanged folder cost one read; once a file is added, the next List reads
// the folder again.
TEST(ListerTest, ReadsAFolderOnceUntilItChanges) {
  TempFolder folder;
  folder.AddFile("a.txt");
  folder.AddFile("b.doc");
  const auto lister = MakeSystemLister();
  const auto txt = lister->List(folder.path(), "*.txt");
  const auto all = lister->List(folder.path(), "*.*");
  EXPECT_EQ(lister->reads(), 1u);
  EXPECT_EQ(txt->count(), 1);
  EXPECT_EQ(all->count(), 2);

  folder.AddFile("c.txt");
  const auto changed = lister->List(folder.path(), "*.txt");
  EXPECT_EQ(lister->reads(), 2u);
  ASSERT_EQ(changed->count(), 2);
  // c.txt sorts after a.txt, so it is the second name of the changed list.
  EXPECT_EQ(changed->name(1), "c.txt");
}

}  // namespace
}  // namespace corvane::platform
