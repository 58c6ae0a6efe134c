// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "temp_folder.h"

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using LastByte = ListFile::LastByte;
using corvane::testing::TempFolder;

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = dir ? readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string OpenFailure(const std::string& path, Mode mode) {
  try {
    MakeSystemListFiles()->Open(path, mode);
  } catch (const Failure& failure) {
    return failure.description();
  }
  return "no failure";
}

class ListFiles : public ::testing::Test {
 protected:
  void WriteList(const std::string& path, Mode mode, std::initializer_list<const char*> lines) {
    auto file = files_->Open(path, mode);
    for (const char* line : lines) {
      file->Write(line);
      file->Write("\r\n");
    }
    file->Commit();
  }

  TempFolder folder_;
  std::unique_ptr<ListFileSystem> files_ = MakeSystemListFiles();
};

TEST_F(ListFiles, AppendCreatesAMissingFileAndAddsAfterTheLastByte) {
  std::string path = folder_ / "list.txt";
  WriteList(path, Mode::Append, {"a.txt"});
  EXPECT_EQ(Content(path), "a.txt\r\n");
  WriteList(path, Mode::Append, {"b.txt", "c.txt"});
  EXPECT_EQ(Content(path), "a.txt\r\nb.txt\r\nc.txt\r\n");
  WriteList(path, Mode::Append, {});
  EXPECT_EQ(Content(path), "a.txt\r\nb.txt\r\nc.txt\r\n");
}

TEST_F(ListFiles, OutputCreatesOrReplacesTheFile) {
  std::string path = folder_ / "list.txt";
  WriteList(path, Mode::Output, {});
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(Content(path), "");
  folder_.Write("list.txt", "old content that is longer\r\n");
  WriteList(path, Mode::Output, {"new"});
  EXPECT_EQ(Content(path), "new\r\n");
  EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"list.txt"});
}

TEST_F(ListFiles, NewFileTakesTheUmask) {
  for (Mode mode : {Mode::Append, Mode::Output}) {
    const std::string path = folder_ / "list.txt";
    unlink(path.c_str());
    mode_t old = umask(027);
    WriteList(path, mode, {});
    umask(old);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
}

TEST_F(ListFiles, TellsTheOldContentsLastByte) {
  struct Case {
    const char* content;  // nullptr: no file
    Mode mode;
    LastByte last;
  };
  for (const Case& c :
       {Case{nullptr, Mode::Append, LastByte::None}, Case{"", Mode::Append, LastByte::None},
        Case{"a\r\n", Mode::Append, LastByte::LineFeed},
        Case{"a\n", Mode::Append, LastByte::LineFeed},
        Case{"a\r", Mode::Append, LastByte::CarriageReturn},
        Case{"abc", Mode::Append, LastByte::Other}, Case{"abc", Mode::Output, LastByte::None}}) {
    std::string path = folder_ / "list.txt";
    unlink(path.c_str());
    if (c.content != nullptr) folder_.Write("list.txt", c.content);
    auto file = files_->Open(path, c.mode);
    EXPECT_EQ(file->OldLastByte(), c.last) << (c.content ? c.content : "(none)");
    file->Commit();
  }
  EXPECT_EQ(files_->Open("/dev/null", Mode::Append)->OldLastByte(), LastByte::None);
}

TEST_F(ListFiles, OnlyDevicesPipesAndStandardOutputAreWrittenDirectly) {
  for (Mode mode : {Mode::Append, Mode::Output}) {
    EXPECT_TRUE(files_->Open(folder_ / "list.txt", mode)->RollsBack());
    EXPECT_FALSE(files_->Open("/dev/null", mode)->RollsBack());
  }
  EXPECT_FALSE(MakeStandardOutputListFile()->RollsBack());
}

// A file the process may write but not read: appended to while it is empty; once it
// holds a list, where that ends cannot be known, and the append is refused.
TEST_F(ListFiles, AppendsToAFileItCannotReadOnlyWhileItIsEmpty) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = folder_ / "list.txt";
  folder_.Write("list.txt", "");
  chmod(path.c_str(), 0200);
  auto file = files_->Open(path, Mode::Append);
  EXPECT_EQ(file->OldLastByte(), LastByte::None);
  file->Write("b\r\n");
  file->Commit();
  EXPECT_THROW(files_->Open(path, Mode::Append), Failure);
  chmod(path.c_str(), 0600);
  EXPECT_EQ(Content(path), "b\r\n");
}

// Writes gather in a buffer; pieces and lines of any length, around and beyond its
// size, must come out whole and in order.
TEST_F(ListFiles, LongListsComeOutByteExact) {
  std::string path = folder_ / "list.txt";
  std::string expected;
  {
    auto file = files_->Open(path, Mode::Output);
    for (int i = 0; i < 200000; ++i) {
      // Names of every length up to 40, and a few around the buffer's size.
      std::string name = "f" + std::to_string(i) + std::string(i % 37, 'n');
      if (i % 50000 == 7) name = std::string(65536 + i % 5 - 3, 'x');
      if (i % 3 == 0) {
        file->Write(name + "\r\n");
      } else {
        file->WriteLine(name);
      }
      expected += name + "\r\n";
    }
    file->Commit();
  }
  std::string content = Content(path);
  EXPECT_EQ(content.size(), expected.size());
  EXPECT_TRUE(content == expected);
}

// Until the commit the target is untouched, and a file dropped without one leaves
// nothing behind: no new file, no temporary file, no added bytes.
TEST_F(ListFiles, DroppedWithoutCommitLeavesEverythingAsItWas) {
  struct Case {
    const char* old;  // nullptr: no file
    Mode mode;
  };
  for (const Case& c : {Case{nullptr, Mode::Output}, Case{"old\r\n", Mode::Output},
                        Case{nullptr, Mode::Append}, Case{"old", Mode::Append}}) {
    const std::string path = folder_ / "list.txt";
    unlink(path.c_str());
    if (c.old) folder_.Write("list.txt", c.old);
    const std::vector<std::string> before = Entries(folder_.path());
    {
      auto file = files_->Open(path, c.mode);
      file->Write("\r\n");
      file->Write(std::string(200000, 'x'));  // past the buffer: on the disk by now
      if (c.mode == Mode::Output) {
        EXPECT_EQ(Content(path), c.old ? c.old : "");
      }
    }
    EXPECT_EQ(Entries(folder_.path()), before) << (c.old ? c.old : "(none)");
    EXPECT_EQ(Content(path), c.old ? c.old : "");
  }
}

TEST_F(ListFiles, AFailedWriteNeverCommits) {
  auto shortList = files_->Open("/dev/full", Mode::Output);
  shortList->Write("a.txt\r\n");
  try {
    shortList->Commit();
    ADD_FAILURE() << "Commit succeeded on a full device";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "No space left on device");
  }

  // The first failure sticks: a caller that goes on cannot commit half a list.
  auto longList = files_->Open("/dev/full", Mode::Append);
  try {
    for (int i = 0; i < 100000; ++i) longList->Write("file123456.txt\r\n");
    ADD_FAILURE() << "a megabyte went to a full device";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "No space left on device");
  }
  try {
    longList->Commit();
    ADD_FAILURE() << "committed after a failed write";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "No space left on device");
  }
}

TEST_F(ListFiles, TargetsThatCannotBeOpenedFail) {
  EXPECT_EQ(OpenFailure(folder_.path(), Mode::Append), "Is a directory");
  EXPECT_EQ(OpenFailure(folder_.path(), Mode::Output), "Is a directory");
  EXPECT_EQ(OpenFailure(folder_ / "missing/list.txt", Mode::Append), "No such file or directory");
  EXPECT_EQ(OpenFailure(folder_ / "missing/list.txt", Mode::Output), "No such file or directory");
  EXPECT_FALSE(Exists(folder_ / "missing"));
  folder_.Write("file");
  EXPECT_EQ(OpenFailure(folder_ / "file/list.txt", Mode::Output), "Not a directory");
  ASSERT_EQ(symlink("loop", (folder_ / "loop").c_str()), 0);
  EXPECT_EQ(OpenFailure(folder_ / "loop", Mode::Output), "Too many levels of symbolic links");
}

// Temporary files left by a run that was killed are cleared by the next write into
// their folder; those of a run still writing, and files merely named alike, stay.
TEST_F(ListFiles, StaleTemporaryFilesAreCleared) {
  const std::string stale = ".corvane-0123456789abcdef.tmp";
  const std::string live = ".corvane-fedcba9876543210.tmp";
  const std::vector<std::string> alike = {".corvane-0123456789abcdef.txt", ".corvane-x.tmp",
                                          ".corvane-0123456789ABCDEF.tmp"};
  folder_.Write(stale, "half a list");
  folder_.Write(live, "being written");
  for (const std::string& name : alike) folder_.Write(name, "mine");
  const int liveFd = open((folder_ / live).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(liveFd, 0);
  ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

  WriteList(folder_ / "list.txt", Mode::Output, {"a"});
  close(liveFd);

  std::vector<std::string> expected = alike;
  expected.push_back(live);
  expected.emplace_back("list.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(folder_.path()), expected);
}

// The temporary file is new and private while it is written: a file or link that
// someone planted is never written through, and the old list's readers cannot
// read the new one early.
TEST_F(ListFiles, TheTemporaryFileIsNewAndPrivateUntilCommitted) {
  const std::string path = folder_ / "list.txt";
  folder_.Write("list.txt", "old\r\n");
  chmod(path.c_str(), 0644);
  auto file = files_->Open(path, Mode::Output);
  std::string temp;
  for (const std::string& name : Entries(folder_.path())) {
    if (name != "list.txt") temp = name;
  }
  ASSERT_EQ(temp.size(), std::string(".corvane-0123456789abcdef.tmp").size()) << temp;
  struct stat info;
  ASSERT_EQ(lstat((folder_ / temp).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  file->Write("new\r\n");
  file->Commit();
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(Content(path), "new\r\n");
}

TEST_F(ListFiles, StandardOutputIsWrittenDirectly) {
  const std::string path = folder_ / "out.txt";
  const int saved = dup(STDOUT_FILENO);
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(out, 0);
  dup2(out, STDOUT_FILENO);
  close(out);
  {
    auto file = MakeStandardOutputListFile();
    EXPECT_EQ(file->OldLastByte(), LastByte::None);
    file->Write("a\r\n");
    file->Commit();
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(Content(path), "a\r\n");
}

// What the target was stays: its other names (hard links), its extended attributes
// and its access control list, whichever way the file is written.
class KeepsTheTarget : public ListFiles, public ::testing::WithParamInterface<Mode> {};

TEST_P(KeepsTheTarget, HardLinksShowTheNewList) {
  const std::string path = folder_ / "list.txt";
  const std::string other = folder_ / "other.txt";
  folder_.Write("list.txt", "old\r\n");
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  WriteList(path, GetParam(), {"a"});
  const std::string expected = GetParam() == Mode::Output ? "a\r\n" : "old\r\na\r\n";
  EXPECT_EQ(Content(path), expected);
  EXPECT_EQ(Content(other), expected);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_nlink, 2u);
  EXPECT_EQ(Entries(folder_.path()), (std::vector<std::string>{"list.txt", "other.txt"}));
}

std::string Xattr(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// An access control list as the kernel takes it: owner rw, the user nobody r,
// owning group r, mask r, others nothing.
std::string AccessList() {
  std::string acl;
  auto put32 = [&](std::uint32_t value) { acl.append(reinterpret_cast<const char*>(&value), 4); };
  auto put16 = [&](std::uint16_t value) { acl.append(reinterpret_cast<const char*>(&value), 2); };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    put16(tag);
    put16(perm);
    put32(id);
  };
  put32(2);  // the version
  entry(0x01, 6, 0xffffffff);
  entry(0x02, 4, 65534);
  entry(0x04, 4, 0xffffffff);
  entry(0x10, 4, 0xffffffff);
  entry(0x20, 0, 0xffffffff);
  return acl;
}

TEST_P(KeepsTheTarget, ExtendedAttributesAndTheAccessListStay) {
  const std::string path = folder_ / "list.txt";
  folder_.Write("list.txt", "old\r\n");
  if (setxattr(path.c_str(), "user.corvane.test", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the file system takes no user attributes: " << std::strerror(errno);
  }
  const std::string acl = AccessList();
  if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system takes no access lists: " << std::strerror(errno);
  }
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteList(path, GetParam(), {"a"});
  EXPECT_EQ(Content(path), GetParam() == Mode::Output ? "a\r\n" : "old\r\na\r\n");
  EXPECT_EQ(Xattr(path, "user.corvane.test"), "kept");
  EXPECT_EQ(Xattr(path, "system.posix_acl_access"), acl);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"list.txt"});
}

INSTANTIATE_TEST_SUITE_P(Modes, KeepsTheTarget, ::testing::Values(Mode::Output, Mode::Append),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return info.param == Mode::Output ? "Replace" : "Append";
                         });

// With nothing to append the file is not touched at all: same file, same bytes,
// same time stamp.
TEST_F(ListFiles, AppendingNothingLeavesTheFileAlone) {
  const std::string path = folder_ / "list.txt";
  folder_.Write("list.txt", "KEEP");
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteList(path, Mode::Append, {});
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(Content(path), "KEEP");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"list.txt"});
}

// A descriptor named by its path (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
// written as it stands, as cat writes it: into a pipe, or into a file at its
// position, keeping what is before.
TEST_F(ListFiles, OpenDescriptorsNamedByPathAreWrittenWhereTheyStand) {
  for (const char* form : {"/dev/fd/", "/proc/self/fd/"}) {
    SCOPED_TRACE(form);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    for (Mode mode : {Mode::Output, Mode::Append}) {
      auto file = files_->Open(form + std::to_string(pipeFds[1]), mode);
      EXPECT_FALSE(file->RollsBack());
      file->Write("a\r\n");
      file->Commit();
    }
    close(pipeFds[1]);
    char got[16] = {};
    EXPECT_EQ(read(pipeFds[0], got, sizeof got), 6);
    EXPECT_EQ(std::string(got), "a\r\na\r\n");
    close(pipeFds[0]);

    const std::string path = folder_ / "out.txt";
    folder_.Write("out.txt", "head\r\ntail\r\n");
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lseek(fd, 6, SEEK_SET), 6);
    struct stat before;
    ASSERT_EQ(fstat(fd, &before), 0);
    WriteList(form + std::to_string(fd), Mode::Output, {"new"});
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 11);  // the position moved on, as after cat
    close(fd);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Content(path), "head\r\nnew\r\n\n");  // the rest as it was
    EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"out.txt"});
  }
  EXPECT_EQ(OpenFailure("/dev/fd/999", Mode::Output), std::strerror(EBADF));

  // Standard output, by its name.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const int saved = dup(STDOUT_FILENO);
  dup2(pipeFds[1], STDOUT_FILENO);
  close(pipeFds[1]);
  std::string failure = "no failure";
  try {
    WriteList("/dev/stdout", Mode::Output, {"b"});
  } catch (const Failure& f) {
    failure = f.description();
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(failure, "no failure");
  char got[16] = {};
  EXPECT_EQ(read(pipeFds[0], got, sizeof got), 3);
  EXPECT_EQ(std::string(got), "b\r\n");
  close(pipeFds[0]);
}

// Standard output redirected to a file, named however: what the path opens decides,
// not how it is spelled. Written through the descriptor where it stands, and the
// redirected file keeps what the script wrote there before.
TEST_F(ListFiles, EverySpellingOfStandardOutputIsWrittenThroughIt) {
  const std::string out = folder_ / "out.txt";
  const std::string link = folder_ / "stdout-link";
  ASSERT_EQ(symlink("/dev/stdout", link.c_str()), 0);
  for (const std::string& spelling : {std::string("/dev/stdout"), std::string("//dev/stdout"),
                                      std::string("/dev/./stdout"), link}) {
    for (Mode mode : {Mode::Output, Mode::Append}) {
      SCOPED_TRACE(spelling + (mode == Mode::Output ? " replaced" : " appended to"));
      folder_.Write("out.txt", "before\r\n");
      const int redirected = open(out.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      ASSERT_GE(redirected, 0);
      fflush(stdout);
      const int saved = dup(STDOUT_FILENO);
      dup2(redirected, STDOUT_FILENO);
      close(redirected);
      std::string failure = "no failure";
      try {
        WriteList(spelling, mode, {"b"});
      } catch (const Failure& f) {
        failure = f.description();
      }
      dup2(saved, STDOUT_FILENO);
      close(saved);
      EXPECT_EQ(failure, "no failure");
      EXPECT_EQ(Content(out), "before\r\nb\r\n");
    }
  }
}

// A temporary file that a killed root writer had already given to the list's owner
// is cleared as well: nobody holds its lock.
TEST_F(ListFiles, StaleTemporaryFilesOfAnotherOwnerAreCleared) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string stale = ".corvane-00000000000000ff.tmp";
  folder_.Write(stale, "half a list");
  ASSERT_EQ(chown((folder_ / stale).c_str(), 65534, 65534), 0);
  WriteList(folder_ / "list.txt", Mode::Output, {"a"});
  EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"list.txt"});
}

}  // namespace
}  // namespace corvane::platform
