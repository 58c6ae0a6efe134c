// SPDX-License-Identifier: MIT
// The list writer against files and folders of other users: owners kept or the file
// written in place, links planted by another user, the kernel's protection of sticky
// folders, and lists that may be written but not read. Most need root, to act as
// another user.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "list_writer_faults.h"
#include "platform/system_list_files.h"

namespace corvane::platform {
namespace {

using namespace faults;

TEST(ListWriterFaults, ReplaceKeepsTheOwnerWhereItMaySetIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to someone else";
  TempFolder folder;
  const std::string target = At(folder, "list.txt", "old\r\n");
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  chmod(target.c_str(), 04750);
  const Outcome outcome = WriteInChild(target, Names({"a"}), Mode::Output, 0);
  EXPECT_FALSE(outcome.failure) << *outcome.failure;
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 04750u);  // set again after the owner changed
  EXPECT_EQ(Content(target), "a\r\n");
}

// In a sticky folder that everybody may write, the kernel follows a link only for
// its owner or the folder's (fs.protected_symlinks). A link planted there by
// another user is refused as the shell refuses it: nothing written through it,
// nothing created where it points.
TEST(ListWriterFaults, ALinkPlantedByAnotherUserInAStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link as another user needs root";
  std::ifstream protectedSymlinks("/proc/sys/fs/protected_symlinks");
  int protection = 0;
  if (!(protectedSymlinks >> protection) || protection != 1) {
    GTEST_SKIP() << "the kernel follows such links here: fs.protected_symlinks is not 1";
  }
  TempFolder folder;
  const std::string secret = At(folder, "secret.txt", "root's own\n");
  chmod(secret.c_str(), 0600);
  chmod(folder.path().c_str(), 0755);
  const std::string shared = folder / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string link = shared + "/list.txt";
  const std::string dangling = shared + "/new.txt";
  const std::string missing = folder / "made.txt";
  ASSERT_TRUE(AsNobody([&] {
    return symlink(secret.c_str(), link.c_str()) == 0 &&
           symlink(missing.c_str(), dangling.c_str()) == 0;
  }));

  for (Mode mode : {Mode::Output, Mode::Append}) {
    for (const std::string& path : {link, dangling}) {
      SCOPED_TRACE(path + (mode == Mode::Output ? " replaced" : " appended to"));
      std::string failure = "(succeeded)";
      try {
        WriteListFile(*MakeSystemListFiles(), path, Names({"a.unr"}), mode);
      } catch (const Failure& f) {
        failure = f.description();
      }
      EXPECT_EQ(failure, std::strerror(EACCES));
      EXPECT_EQ(Content(secret), "root's own\n");
      struct stat info;
      EXPECT_NE(lstat(missing.c_str(), &info), 0) << "made a file where the link points";
      ASSERT_EQ(lstat(link.c_str(), &info), 0);
      EXPECT_TRUE(S_ISLNK(info.st_mode));
    }
  }
  std::vector<std::string> inShared;
  for (const auto& entry : std::filesystem::directory_iterator(shared)) {
    inShared.push_back(entry.path().filename().string());
  }
  std::sort(inShared.begin(), inShared.end());
  EXPECT_EQ(inShared, (std::vector<std::string>{"list.txt", "new.txt"}));
}

// A file of another user that the group may write: the writer cannot give it back
// to its owner, so the file is written in place and stays the owner's.
TEST(ListWriterFaults, AFileWhoseOwnerCannotBeGivenBackIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "writing as another user needs root";
  TempFolder folder;
  chmod(folder.path().c_str(), 0777);
  const std::string target = At(folder, "list.txt", "old\r\n");
  ASSERT_EQ(chown(target.c_str(), 0, 65534), 0);
  ASSERT_EQ(chmod(target.c_str(), 0664), 0);
  struct stat before;
  ASSERT_EQ(stat(target.c_str(), &before), 0);

  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replaced" : "appended to");
    folder.Write("list.txt", "old\r\n");
    EXPECT_TRUE(AsNobody([&] {
      try {
        WriteListFile(*MakeSystemListFiles(), target, Names({"a.unr"}), mode);
      } catch (const Failure&) {
        return false;
      }
      return true;
    }));
    struct stat after;
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Content(target), mode == Mode::Output ? "a.unr\r\n" : "old\r\na.unr\r\n");
    EXPECT_EQ(Leftovers(folder, {"list.txt"}), std::vector<std::string>{});
  }

  // In place too, a failure leaves the old list.
  folder.Write("list.txt", AsList(kOld));
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replace overflowing" : "append overflowing");
    EXPECT_FALSE(AsNobody([&] {
      const rlimit limit{kLimit, kLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        WriteListFile(*MakeSystemListFiles(), target, kBig, mode);
      } catch (const Failure& failure) {
        return failure.description() != "File too large";
      }
      return true;
    }));
    EXPECT_TRUE(Content(target) == AsList(kOld));
    EXPECT_EQ(Leftovers(folder, {"list.txt"}), std::vector<std::string>{});
  }
}

// The copy of the old list is kept on the disk and streamed: a large list written in
// place needs room for it beside the list, not memory. Where the folder takes no new
// file the copy cannot be kept, and the write is refused before anything changes.
TEST(ListWriterFaults, AnInPlaceWriteWithoutRoomForTheOldListIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "writing as another user needs root";
  TempFolder folder;
  chmod(folder.path().c_str(), 0755);  // nobody may make no file here
  const std::string target = At(folder, "list.txt", "old\r\n");
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replace" : "append");
    EXPECT_TRUE(AsNobody([&] {
      try {
        WriteListFile(*MakeSystemListFiles(), target, Names({"a.unr"}), mode);
      } catch (const Failure& f) {
        return f.description() ==
               "the old list could not be kept beside the file while it is written in place "
               "(Permission denied): the file was left as it was";
      }
      return false;
    }));
    EXPECT_EQ(Content(target), "old\r\n");
  }
}

// With fs.protected_regular on, the kernel refuses a shell's redirect into another
// user's file in a sticky folder that everyone may write, root's included; so does
// the writer, whether it would replace the file or write it in place.
TEST(ListWriterFaults, AnotherUsersFileInAStickyFolderIsRefusedAsTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  std::ifstream setting("/proc/sys/fs/protected_regular");
  int protection = 0;
  if (!(setting >> protection) || protection < 1) {
    GTEST_SKIP() << "the kernel lets such writes through here: fs.protected_regular is 0";
  }
  TempFolder folder;
  chmod(folder.path().c_str(), 0755);
  const std::string shared = folder / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string theirs = shared + "/list.txt";
  const std::string linked = shared + "/linked.txt";
  for (const std::string& path : {theirs, linked}) {
    std::ofstream(path, std::ios::binary) << "theirs\r\n";
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  }
  ASSERT_EQ(link(linked.c_str(), (folder / "other-link.txt").c_str()), 0);  // in place
  for (const std::string& path : {theirs, linked}) {
    for (Mode mode : {Mode::Output, Mode::Append}) {
      SCOPED_TRACE(path + (mode == Mode::Output ? " replaced" : " appended to"));
      std::string failure = "(succeeded)";
      try {
        WriteListFile(*MakeSystemListFiles(), path, Names({"a.unr"}), mode);
      } catch (const Failure& f) {
        failure = f.description();
      }
      EXPECT_EQ(failure, std::strerror(EACCES));
      EXPECT_EQ(Content(path), "theirs\r\n");
    }
  }
  // A file of the folder's owner is let through, as the kernel lets it through.
  ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
  EXPECT_NO_THROW(WriteListFile(*MakeSystemListFiles(), theirs, Names({"a.unr"}), Mode::Append));
  EXPECT_EQ(Content(theirs), "theirs\r\na.unr\r\n");
}

// A list that its writer may write but not read: where it ends cannot be known, so an
// append could run its first name into the old last line. Refused, nothing written.
TEST(ListWriterFaults, AnAppendToAListWhoseEndCannotBeReadIsRefused) {
  TempFolder folder;
  chmod(folder.path().c_str(), 0777);
  const std::string target = At(folder, "list.txt", "old1\r\nold2");
  ASSERT_EQ(chmod(target.c_str(), 0222), 0);
  const auto append = [&] {
    try {
      WriteListFile(*MakeSystemListFiles(), target, Names({"m1.unr"}), Mode::Append);
    } catch (const Failure& failure) {
      return failure.description() ==
             "the end of the list cannot be read, so the new names cannot be put after its "
             "last line: Permission denied";
    }
    return false;
  };
  if (geteuid() == 0) {
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(AsNobody(append));
  } else {
    EXPECT_TRUE(append());
  }
  chmod(target.c_str(), 0644);
  EXPECT_EQ(Content(target), "old1\r\nold2");
}

}  // namespace
}  // namespace corvane::platform
