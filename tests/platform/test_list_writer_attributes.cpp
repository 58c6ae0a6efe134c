// SPDX-License-Identifier: MIT
// The list writer against what a file carries beyond its bytes and owner: chattr's
// flags, and a bind mount over its name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "list_writer_faults.h"
#include "platform/system_list_files.h"

namespace corvane::platform {
namespace {

using namespace faults;

// chattr's flags. +d +A +S go with the list to its new file; a file that takes
// appends only (+a) is appended to as the shell's >> appends, and refuses a replace.
TEST(ListWriterFaults, ChattrFlagsAreKeptOrTheWriteIsRefused) {
  TempFolder folder;
  const std::string target = At(folder, "list.txt", "old\r\n");
  const auto flagsOf = [&] {
    int flags = -1;
    const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ioctl(fd, FS_IOC_GETFLAGS, &flags);
    if (fd >= 0) close(fd);
    return flags;
  };
  const auto setFlags = [&](int flags) {
    const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return set;
  };
  const int plain = flagsOf();
  constexpr int kCarried = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL;
  if (plain < 0 || !setFlags(plain | kCarried)) {
    GTEST_SKIP() << "the file system here keeps no chattr flags";
  }
  for (Mode mode : {Mode::Output, Mode::Append}) {
    WriteListFile(*MakeSystemListFiles(), target, Names({"a.unr"}), mode);
    EXPECT_EQ(flagsOf() & kCarried, kCarried);
  }
  EXPECT_EQ(Content(target), "a.unr\r\na.unr\r\n");

  if (geteuid() != 0 || !setFlags(plain | FS_APPEND_FL)) return;  // +a needs root
  std::string failure = "(succeeded)";
  try {
    WriteListFile(*MakeSystemListFiles(), target, Names({"b.unr"}), Mode::Output);
  } catch (const Failure& f) {
    failure = f.description();
  }
  EXPECT_EQ(failure,
            std::string(std::strerror(EPERM)) + " (the file takes appends only: chattr +a)");
  EXPECT_NO_THROW(WriteListFile(*MakeSystemListFiles(), target, Names({"b.unr"}), Mode::Append));
  EXPECT_EQ(flagsOf() & FS_APPEND_FL, FS_APPEND_FL);
  setFlags(plain);  // or the folder could not be removed
  EXPECT_EQ(Content(target), "a.unr\r\na.unr\r\nb.unr\r\n");
}

// A file mounted over its name (a bind mount) cannot be renamed over: written in place.
TEST(ListWriterFaults, ABindMountedFileIsWrittenInPlace) {
  TempFolder folder;
  const std::string source = At(folder, "source.txt", "old\r\n");
  const std::string target = At(folder, "list.txt", "");
  if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
  }
  for (Mode mode : {Mode::Append, Mode::Output}) {
    std::string failure = "(succeeded)";
    try {
      WriteListFile(*MakeSystemListFiles(), target, Names({"a.unr"}), mode);
    } catch (const Failure& f) {
      failure = f.description();
    }
    EXPECT_EQ(failure, "(succeeded)");
  }
  EXPECT_EQ(Content(source), "a.unr\r\n");
  umount(target.c_str());
  EXPECT_EQ(Leftovers(folder, {"list.txt", "source.txt"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvane::platform
