// SPDX-License-Identifier: MIT
// The list writer against real files when a write fails: a disk that fills up
// part-way (RLIMIT_FSIZE in a child process, with SIGXFSZ ignored, makes write fail
// with EFBIG, no privileges needed), names that cannot be written, targets that are
// no regular file or lie behind links, and a folder that cannot be synced.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "list_writer_faults.h"
#include "platform/system_list_files.h"

// Folders whose fsync fails on demand: the writer's calls of fsync bind to this one
// within the test program. Files are synced as usual.
namespace {
bool g_failFolderSync = false;
}  // namespace

extern "C" int fsync(int fd) {
  struct stat info;
  if (g_failFolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace corvane::platform {
namespace {

using namespace faults;

// One write and what it must leave: a failure with its description and the target
// as it was, or success and the content given.
struct Case {
  const char* what;
  Mode mode;
  // Prepares the folder and gives the target's path.
  std::function<std::string(const TempFolder&)> setUp;
  Names names;
  rlim_t sizeLimit = 0;
  const char* failure = nullptr;  // nullptr: succeeds
  std::string content = {};       // after a success: the target's bytes
  unsigned timeout = 30;
};

std::vector<Case> Cases() {
  auto oldList = [](const TempFolder& f) { return At(f, "list.txt", AsList(kOld)); };
  auto unterminated = [](const TempFolder& f) { return At(f, "list.txt", "first\r\nlast"); };
  auto missing = [](const TempFolder& f) { return f / "list.txt"; };
  Names lateBreak = Numbered("n", 5000);
  lateBreak = [&] {
    auto all = lateBreak.all();
    all[4000] = "bad\nname.unr";
    return Names(all);
  }();
  const Names firstBreak({"bad\rname.unr", "b.unr"});
  const Names small({"a.unr", "b.unr"});
  return {
      // The disk fills up part-way.
      {"replace overflowing", Mode::Output, oldList, kBig, kLimit, "File too large"},
      {"append overflowing", Mode::Append, unterminated, kBig, kLimit, "File too large"},
      {"append overflowing a new file", Mode::Append, missing, kBig, kLimit, "File too large"},
      {"replace overflowing a new file", Mode::Output, missing, kBig, kLimit, "File too large"},
      // The completion of the old last line fits, the list does not.
      {"append overflowing right after the line end", Mode::Append,
       [](const TempFolder& f) { return At(f, "list.txt", std::string(kLimit - 2, 'x')); }, small,
       kLimit, "File too large"},
      // Names that cannot be written: nothing is touched, whichever position.
      {"replace, line break first", Mode::Output, oldList, firstBreak, 0,
       "the name \"bad\\rname.unr\" holds a line break"},
      {"replace, line break late", Mode::Output, oldList, lateBreak, 0,
       "the name \"bad\\nname.unr\" holds a line break"},
      {"append, line break first", Mode::Append, unterminated, firstBreak, 0,
       "the name \"bad\\rname.unr\" holds a line break"},
      {"append, line break late", Mode::Append, missing, lateBreak, 0,
       "the name \"bad\\nname.unr\" holds a line break"},
      // Targets that cannot be written.
      {"replace in a missing folder", Mode::Output,
       [](const TempFolder& f) { return f / "missing/list.txt"; }, small, 0,
       "No such file or directory"},
      {"append in a missing folder", Mode::Append,
       [](const TempFolder& f) { return f / "missing/list.txt"; }, small, 0,
       "No such file or directory"},
      {"replace a folder", Mode::Output,
       [](const TempFolder& f) {
         mkdir((f / "folder").c_str(), 0755);
         return f / "folder";
       },
       small, 0, "Is a directory"},
      {"append to a folder", Mode::Append,
       [](const TempFolder& f) {
         mkdir((f / "folder").c_str(), 0755);
         return f / "folder";
       },
       small, 0, "Is a directory"},
      {"replace a FIFO without a reader", Mode::Output,
       [](const TempFolder& f) {
         mkfifo((f / "fifo").c_str(), 0600);
         return f / "fifo";
       },
       small, 0, "No such device or address", "", 1},
      {"append to a FIFO without a reader", Mode::Append,
       [](const TempFolder& f) {
         mkfifo((f / "fifo").c_str(), 0600);
         return f / "fifo";
       },
       small, 0, "No such device or address", "", 1},
      {"replace /dev/full", Mode::Output, [](const TempFolder&) { return "/dev/full"; }, small, 0,
       "No space left on device"},
      {"append to /dev/full", Mode::Append, [](const TempFolder&) { return "/dev/full"; }, small, 0,
       "No space left on device"},
      // Symbolic links: written beside the file they point to, and kept.
      {"replace through a link", Mode::Output,
       [](const TempFolder& f) {
         mkdir((f / "real").c_str(), 0755);
         f.Write("real/list.txt", "old\r\n");
         std::filesystem::create_symlink("real/list.txt", (f / "link.txt").c_str());
         return f / "link.txt";
       },
       small, 0, nullptr, "a.unr\r\nb.unr\r\n"},
      {"replace through a link, overflowing", Mode::Output,
       [](const TempFolder& f) {
         mkdir((f / "real").c_str(), 0755);
         f.Write("real/list.txt", AsList(kOld));
         std::filesystem::create_symlink("real/list.txt", (f / "link.txt").c_str());
         return f / "link.txt";
       },
       kBig, kLimit, "File too large"},
      {"replace through a dangling link", Mode::Output,
       [](const TempFolder& f) {
         mkdir((f / "real").c_str(), 0755);
         std::filesystem::create_symlink("real/new.txt", (f / "link.txt").c_str());
         return f / "link.txt";
       },
       small, 0, nullptr, "a.unr\r\nb.unr\r\n"},
      {"append through a link", Mode::Append,
       [](const TempFolder& f) {
         f.Write("real.txt", "old");
         std::filesystem::create_symlink((f / "real.txt").c_str(), (f / "link.txt").c_str());
         return f / "link.txt";
       },
       small, 0, nullptr, "old\r\na.unr\r\nb.unr\r\n"},
      // Permission bits, and the lone CR that only lacks its LF.
      {"replace keeps the mode", Mode::Output,
       [](const TempFolder& f) {
         f.Write("list.txt", "old\r\n");
         chmod((f / "list.txt").c_str(), 0640);
         return f / "list.txt";
       },
       small, 0, nullptr, "a.unr\r\nb.unr\r\n"},
      {"append after a lone CR", Mode::Append,
       [](const TempFolder& f) { return At(f, "list.txt", "old\r"); }, small, 0, nullptr,
       "old\r\na.unr\r\nb.unr\r\n"},
      {"append after a last line without its break", Mode::Append, unterminated, small, 0, nullptr,
       "first\r\nlast\r\na.unr\r\nb.unr\r\n"},
      // Nothing to append: the file stays byte for byte, its last line unended.
      {"append nothing after a last line without its break", Mode::Append, unterminated, Names({}),
       0, nullptr, "first\r\nlast"},
      {"append nothing to a new file", Mode::Append, missing, Names({}), 0, nullptr, ""},
      // Nothing to append needs no room: a list already past the size limit stays.
      {"append nothing to a list past the size limit", Mode::Append,
       [](const TempFolder& f) { return At(f, "list.txt", AsList(kBig)); }, Names({}), kLimit,
       nullptr, AsList(kBig)},
      // A link into a folder that is not there (a share not mounted): refused, as the
      // shell refuses it, and the link stays.
      {"replace through a link into a missing folder", Mode::Output,
       [](const TempFolder& f) {
         std::filesystem::create_symlink("gone/list.txt", (f / "link.txt").c_str());
         return f / "link.txt";
       },
       small, 0, "No such file or directory (the link leads into a folder that is not there)"},
      {"append through a link into a missing folder", Mode::Append,
       [](const TempFolder& f) {
         std::filesystem::create_symlink("gone/list.txt", (f / "link.txt").c_str());
         return f / "link.txt";
       },
       small, 0, "No such file or directory (the link leads into a folder that is not there)"},
  };
}

TEST(ListWriterFaults, FailuresLeaveTheTargetAsItWas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string target = c.setUp(folder);
    const std::vector<std::string> known = Leftovers(folder, {});
    const State before = StateOf(target);

    const Outcome outcome = WriteInChild(target, c.names, c.mode, c.sizeLimit, c.timeout);

    ASSERT_TRUE(outcome.exited) << "the child was killed or blocked, after " << outcome.seconds
                                << " s";
    const State after = StateOf(target);
    if (c.failure) {
      EXPECT_EQ(outcome.failure.value_or("(succeeded)"), c.failure);
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(outcome.failure.value_or("(succeeded)"), "(succeeded)");
      EXPECT_EQ(after.content, c.content);
      // Kind, link and mode as before.
      if (before.exists) {
        EXPECT_EQ(after.link, before.link);
        EXPECT_EQ(after.linkTarget, before.linkTarget);
        if (before.regular) {
          EXPECT_EQ(after.mode, before.mode);
        }
      }
    }
    // No temporary file, no new file is left behind.
    std::vector<std::string> left = Leftovers(folder, known);
    if (!c.failure && !before.exists)
      left.erase(std::remove(left.begin(), left.end(), "list.txt"), left.end());
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// Once the new list has taken the old one's place, a failure can no longer leave
// the old list: the message says where things stand.
TEST(ListWriterFaults, AFolderSyncFailingAfterTheRenameSaysTheNewListIsInPlace) {
  for (Mode mode : {Mode::Output, Mode::Append}) {
    TempFolder folder;
    const std::string target = At(folder, "list.txt", "old\r\n");
    g_failFolderSync = true;
    std::string failure = "(succeeded)";
    try {
      WriteListFile(*MakeSystemListFiles(), target, Names({"a"}), mode);
    } catch (const Failure& f) {
      failure = f.description();
    }
    g_failFolderSync = false;
    EXPECT_EQ(failure, "the new list is in place but may not be on the disk yet: " +
                           std::string(std::strerror(EIO)));
    EXPECT_EQ(Content(target), mode == Mode::Output ? "a\r\n" : "old\r\na\r\n");
  }
}

}  // namespace
}  // namespace corvane::platform
