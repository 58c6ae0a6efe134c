// SPDX-License-Identifier: MIT
// The rows of a folder list and the canonical form of paths, over real folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "controls/failure.h"
#include "paths/folder_tree.h"
#include "paths/native_path.h"
#include "temp_folder.h"

namespace corvane::testing {

using paths::CanonicalFolder;
using paths::FolderTree;
using paths::FolderTreeEntry;

namespace {

namespace fs = std::filesystem;

// Resolves symlinks and dots so that expected paths match what the code under test returns, even
// when the temporary folder lies behind a link; throws if the path does not exist.
std::string Canonical(const std::string& path) {
  return fs::canonical(path).string();
}

TEST(FolderTree, FromTheDrivesRootDownThenTheSubfolders) {
  TempFolder temp;
  fs::create_directories(temp / "games/ut");
  const std::string root = Canonical(temp.path());
  const paths::DriveMap drives({{'c', root}});
  const std::string ut = root + "/games/ut";
  // Expected rows run from the drive root at level 0, through each ancestor one level deeper, down
  // to the folder. The given subfolder names come last, one level below the folder. The last field
  // is true along that chain and false on the subfolders.
  EXPECT_EQ(paths::FolderTree(ut, {"maps", "music"}, drives),
            (std::vector<FolderTreeEntry>{
                {root, root, 0, true},
                {root + "/games", "games", 1, true},
                {ut, "ut", 2, true},
                {ut + "/maps", "maps", 3, false},
                {ut + "/music", "music", 3, false},
            }));
}

TEST(FolderTree, TheRootOfADriveIsItsOnlyAncestor) {
  TempFolder temp;
  const std::string root = Canonical(temp.path());
  const paths::DriveMap drives({{'c', root}});
  const auto tree = paths::FolderTree(root, {"a"}, drives);
  EXPECT_EQ(tree,
            (std::vector<FolderTreeEntry>{{root, root, 0, true}, {root + "/a", "a", 1, false}}));
  // The folder is the drive root itself, so its row is the first, 0.
  EXPECT_EQ(paths::FolderRow(tree), 0u);
}

TEST(FolderTree, OutsideEveryDriveItStartsAtTheFileSystemsRoot) {
  TempFolder temp;
  fs::create_directories(temp / "x");
  const std::string x = Canonical(temp / "x");
  // A drive whose root lies beside the folder, and one whose root does not exist.
  const paths::DriveMap drives({{'c', Canonical(temp.path()) + "-other"}, {'d', "/nowhere"}});
  // Neither drive root is an ancestor of x, so the tree starts at "/" instead of at a drive.
  const auto tree = paths::FolderTree(x, {}, drives);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.front(), (FolderTreeEntry{"/", "/", 0, true}));
  EXPECT_EQ(tree.back().path, x);
  EXPECT_EQ(paths::FolderRow(tree), tree.size() - 1);
  // Each row is one level below the one before, so the level equals the index.
  for (std::size_t i = 0; i < tree.size(); ++i) EXPECT_EQ(tree[i].level, static_cast<int>(i));
}

TEST(FolderTree, FolderRowIsTheFolderItself) {
  const std::vector<FolderTreeEntry> tree{
      {"/", "/", 0, true}, {"/a", "a", 1, true}, {"/a/b", "b", 2, false}};
  // The folder's row is the last one marked true: rows true, true, false give 1. An empty tree
  // gives 0.
  EXPECT_EQ(paths::FolderRow(tree), 1u);
  EXPECT_EQ(paths::FolderRow({}), 0u);
}

TEST(CanonicalFolder, ResolvesLinksAndDotsAndFailsWithTheSystemsWords) {
  TempFolder temp;
  fs::create_directories(temp / "real/sub");
  fs::create_directory_symlink(temp / "real", temp / "link");
  const std::string real = Canonical(temp / "real");
  // The link is resolved before ".." is applied, so "link/sub/.." ends at real, not at temp.
  EXPECT_EQ(paths::CanonicalFolder(temp / "link/sub/.."), real);
  EXPECT_EQ(paths::CanonicalFolder(temp / "real/./sub"), real + "/sub");
  try {
    paths::CanonicalFolder(temp / "missing");
    FAIL() << "a missing folder has no canonical form";
  } catch (const Failure& failure) {
    // The failure carries the system's own message for the missing folder.
    EXPECT_EQ(failure.description(),
              std::make_error_code(std::errc::no_such_file_or_directory).message());
  }
}

TEST(NativePath, NamesAreTheFileSystemsOwnBytesBothWays) {
  const std::string latin1 = "caf\xe9";  // not UTF-8
  // A name that is not UTF-8 must survive the round trip unchanged.
  EXPECT_EQ(paths::FromFsPath(paths::ToFsPath(latin1)), latin1);
  TempFolder temp;
  const std::string before = paths::CurrentFolder();
  ASSERT_EQ(::chdir(temp.path().c_str()), 0);
  const std::string here = paths::CurrentFolder();
  // The old folder is restored before comparing, so a failing check cannot leave the process
  // inside a folder that is about to be deleted.
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(here, Canonical(temp.path()));
}

}  // namespace
}  // namespace corvane::testing
