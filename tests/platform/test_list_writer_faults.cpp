// SPDX-License-Identifier: MIT
// The list writer against real files when things go wrong: a disk that fills up
// part-way (RLIMIT_FSIZE in a child process, with SIGXFSZ ignored, makes write fail
// with EFBIG, no privileges needed), names that cannot be written, targets that are
// no regular file, processes killed while they replace or append, writers racing for
// one target, a folder that cannot be synced, and links planted by another user.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "controls/list_entries.h"
#include "output/list_writer.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "temp_folder.h"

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

using Mode = ListFileSystem::Mode;
using corvane::testing::TempFolder;

class Names : public ListNames {
 public:
  explicit Names(std::vector<std::string> names) : names_(std::move(names)) {}
  int ListCount() const override { return static_cast<int>(names_.size()); }
  std::string_view List(int index) const override {
    return names_[static_cast<std::size_t>(index)];
  }
  const std::vector<std::string>& all() const { return names_; }

 private:
  std::vector<std::string> names_;
};

Names Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i) + ".unr");
  return Names(std::move(names));
}

std::string AsList(const Names& names) {
  std::string text;
  for (const std::string& name : names.all()) text += name + "\r\n";
  return text;
}

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// What a path shows before and after a write: its kind, link, bytes and mode.
struct State {
  bool exists = false;
  bool link = false;
  std::string linkTarget;
  bool regular = false;
  std::string content;
  mode_t mode = 0;
  uid_t owner = 0;
  bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
  if (!s.exists) return out << "(missing)";
  if (s.link) out << "link to " << s.linkTarget << ", ";
  return out << (s.regular ? "file" : "other") << " mode " << std::oct << s.mode << std::dec
             << " owner " << s.owner << ", " << s.content.size() << " bytes";
}

State StateOf(const std::string& path) {
  State state;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return state;
  state.exists = true;
  if (S_ISLNK(info.st_mode)) {
    state.link = true;
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    state.linkTarget.assign(target, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (stat(path.c_str(), &info) != 0) return state;
  }
  state.regular = S_ISREG(info.st_mode);
  state.mode = info.st_mode & 07777;
  state.owner = info.st_uid;
  if (state.regular) state.content = Content(path);
  return state;
}

// Files of the folder that are not named in `known`: leftovers of a write.
std::vector<std::string> Leftovers(const TempFolder& folder, std::vector<std::string> known) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) left.push_back(name);
  }
  return left;
}

struct Outcome {
  bool exited = false;  // normally, rather than by a signal
  std::optional<std::string> failure;
  double seconds = 0;
};

// Runs WriteListFile in a child process with a file size limit (0: none) and the
// signals set as the program sets them. The child is killed after `timeout`
// seconds, so that a write that blocks fails the test instead of hanging it.
Outcome WriteInChild(const std::string& path, const Names& names, Mode mode, rlim_t sizeLimit,
                     unsigned timeout = 30) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    alarm(timeout);
    IgnoreWriteSignals();  // as the program does first
    if (sizeLimit != 0) {
      const rlimit limit{sizeLimit, sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string report = "ok";
    try {
      WriteListFile(*MakeSystemListFiles(), path, names, mode);
    } catch (const Failure& failure) {
      report = "failed:" + failure.description();
    }
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (report.starts_with("failed:")) outcome.failure = report.substr(7);
  return outcome;
}

// Starts a child that writes the list, kills it after `delay` seconds, and returns
// what the target then holds.
std::string KilledAfter(const std::string& target, const Names& names, Mode mode, double delay) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(30);
    try {
      WriteListFile(*MakeSystemListFiles(), target, names, mode);
    } catch (const Failure&) {
      _exit(1);
    }
    _exit(0);
  }
  const timespec pause{static_cast<time_t>(delay),
                       static_cast<long>((delay - static_cast<time_t>(delay)) * 1e9)};
  nanosleep(&pause, nullptr);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return Content(target);
}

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

const Names kOld = Numbered("old", 2000);    // about 24 KB
const Names kBig = Numbered("name", 20000);  // about 250 KB
constexpr rlim_t kLimit = 100000;

std::string At(const TempFolder& folder, const std::string& name, const std::string& content) {
  folder.Write(name, content);
  return folder / name;
}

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

// A reader that goes away mid-list: the write fails like any other instead of the
// program ending silently.
TEST(ListWriterFaults, AFifoWhoseReaderGoesAwayFailsTheWrite) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    close(reader);  // the only reader is the parent's
    alarm(30);
    IgnoreWriteSignals();
    std::string report = "ok";
    try {
      WriteListFile(*MakeSystemListFiles(), fifo, kBig, Mode::Output);
    } catch (const Failure& failure) {
      report = failure.description();
    }
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  // Take the first bytes, then go away.
  char some[100];
  ssize_t got = 0;
  for (int i = 0; i < 3000 && got <= 0; ++i) {
    got = read(reader, some, sizeof some);
    if (got <= 0) usleep(1000);
  }
  EXPECT_GT(got, 0);
  close(reader);
  std::string report;
  char buffer[256];
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(report, "Broken pipe");
}

// A device or pipe cannot be rolled back: a bad name late in the list keeps even the
// names before it from its reader.
TEST(ListWriterFaults, ABadNameReachesNoPipe) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::vector<std::string> names = Numbered("n", 5000).all();
  names[4000] = "bad\nname.unr";
  for (Mode mode : {Mode::Output, Mode::Append}) {
    try {
      WriteListFile(*MakeSystemListFiles(), fifo, Names(names), mode);
      ADD_FAILURE() << "wrote a name with a line break";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description(), "the name \"bad\\nname.unr\" holds a line break");
    }
    char some[16];
    EXPECT_EQ(read(reader, some, sizeof some), 0);  // no writer left, nothing written
  }
  close(reader);
}

// A replace killed at any moment leaves the old list or the whole new one, and the
// next write clears what the killed runs left.
TEST(ListWriterFaults, AKilledReplaceLeavesTheOldListOrTheNewOne) {
  TempFolder folder;
  const Names oldNames = Numbered("old", 300000);
  const Names newNames = Numbered("brand-new-", 300000);
  const std::string oldList = AsList(oldNames);
  const std::string newList = AsList(newNames);
  const std::string target = At(folder, "list.txt", oldList);

  // How long one replace takes here, to spread the kills over it.
  const Outcome whole = WriteInChild(target, newNames, Mode::Output, 0);
  ASSERT_FALSE(whole.failure) << *whole.failure;
  ASSERT_EQ(Content(target), newList);
  folder.Write("list.txt", oldList);

  constexpr int kKills = 24;
  int sawOld = 0;
  int sawNew = 0;
  for (int k = 0; k < kKills; ++k) {
    // From right away to a little past the whole write.
    const double delay = whole.seconds * 1.3 * k / (kKills - 1);
    const std::string now = KilledAfter(target, newNames, Mode::Output, delay);
    if (now == oldList) {
      ++sawOld;
    } else if (now == newList) {
      ++sawNew;
      folder.Write("list.txt", oldList);
    } else {
      ADD_FAILURE() << "after a kill at " << delay << " s the list is neither: " << now.size()
                    << " bytes";
      folder.Write("list.txt", oldList);
    }
  }
  RecordProperty("kills_leaving_old", sawOld);
  RecordProperty("kills_leaving_new", sawNew);
  EXPECT_EQ(sawOld + sawNew, kKills);

  const Outcome next = WriteInChild(target, Names({"a"}), Mode::Output, 0);
  EXPECT_FALSE(next.failure);
  EXPECT_EQ(Content(target), "a\r\n");
  EXPECT_EQ(Leftovers(folder, {"list.txt"}), std::vector<std::string>{});
}

// An append killed at any moment, chosen at random, leaves the old list or the old
// list with every new name, never a part of them.
TEST(ListWriterFaults, AKilledAppendLeavesTheOldListOrAllOfTheNewNames) {
  TempFolder folder;
  const Names newNames = Numbered("brand-new-", 300000);
  const std::string oldList = AsList(Numbered("old", 300000)) + "last";  // line unended
  const std::string grown = oldList + "\r\n" + AsList(newNames);
  const std::string target = At(folder, "list.txt", oldList);

  const Outcome whole = WriteInChild(target, newNames, Mode::Append, 0);
  ASSERT_FALSE(whole.failure) << *whole.failure;
  ASSERT_TRUE(Content(target) == grown);
  folder.Write("list.txt", oldList);

  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_real_distribution<double> moment(0, whole.seconds * 1.2);
  constexpr int kKills = 30;
  int sawOld = 0;
  int sawGrown = 0;
  for (int k = 0; k < kKills; ++k) {
    const double delay = moment(random);
    const std::string now = KilledAfter(target, newNames, Mode::Append, delay);
    if (now == oldList) {
      ++sawOld;
    } else if (now == grown) {
      ++sawGrown;
    } else {
      ADD_FAILURE() << "after a kill at " << delay << " s the list has " << now.size()
                    << " bytes: neither " << oldList.size() << " nor " << grown.size();
    }
    folder.Write("list.txt", oldList);
  }
  RecordProperty("kills_leaving_old", sawOld);
  RecordProperty("kills_leaving_all_new", sawGrown);
  RecordProperty("kills_leaving_anything_else", kKills - sawOld - sawGrown);
  EXPECT_EQ(sawOld + sawGrown, kKills);

  // What the killed runs left is cleared by the next write.
  const Outcome next = WriteInChild(target, Names({"a"}), Mode::Append, 0);
  EXPECT_FALSE(next.failure);
  EXPECT_TRUE(Content(target) == oldList + "\r\na\r\n");
  EXPECT_EQ(Leftovers(folder, {"list.txt"}), std::vector<std::string>{});
}

// The copies that in-place writes keep of the old list, in the folder.
std::vector<std::string> OldListCopies(const TempFolder& folder) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".corvane-") && name.ends_with(".old")) copies.push_back(name);
  }
  return copies;
}

// A list with a second hard link is written in place. A kill at any moment leaves the
// old list, the whole new one, or a part-written file with the whole old list kept
// beside it; the next writer puts that back first. Both links always show the same.
TEST(ListWriterFaults, AKilledInPlaceWriteLeavesTheOldListOnTheDisk) {
  const Names newNames = Numbered("brand-new-", 200000);
  const std::string oldList = AsList(Numbered("old", 200000)) + "last";  // line unended
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replace" : "append");
    TempFolder folder;
    const std::string target = At(folder, "list.txt", oldList);
    const std::string other = folder / "other-link.txt";
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    const std::string done =
        mode == Mode::Output ? AsList(newNames) : oldList + "\r\n" + AsList(newNames);

    const Outcome whole = WriteInChild(target, newNames, mode, 0);
    ASSERT_FALSE(whole.failure) << *whole.failure;
    ASSERT_TRUE(Content(target) == done);
    ASSERT_TRUE(Content(other) == done) << "not written in place";
    folder.Write("list.txt", oldList);  // through the same file: both links

    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_real_distribution<double> moment(0, whole.seconds * 1.2);
    constexpr int kKills = 16;
    int sawOld = 0;
    int sawDone = 0;
    int sawKept = 0;
    for (int k = 0; k < kKills; ++k) {
      const double delay = moment(random);
      const std::string now = KilledAfter(target, newNames, mode, delay);
      EXPECT_TRUE(Content(other) == now);
      if (now == oldList) {
        ++sawOld;
      } else if (now == done) {
        ++sawDone;
      } else {
        ++sawKept;
        ASSERT_EQ(OldListCopies(folder).size(), 1u)
            << "after a kill at " << delay << " s the list has " << now.size()
            << " bytes and no copy of the old one is beside it";
      }
      // The next writer, even one with nothing to append, puts the old list back
      // before anything else.
      const Outcome next = WriteInChild(target, Names({}), Mode::Append, 0);
      ASSERT_FALSE(next.failure) << *next.failure;
      const std::string after = Content(target);
      EXPECT_TRUE(after == oldList || (now == done && after == done))
          << after.size() << " bytes after the next write";
      EXPECT_EQ(Leftovers(folder, {"list.txt", "other-link.txt"}), std::vector<std::string>{});
      folder.Write("list.txt", oldList);
    }
    RecordProperty(mode == Mode::Output ? "replace_kills_leaving_a_kept_copy"
                                        : "append_kills_leaving_a_kept_copy",
                   sawKept);
    EXPECT_EQ(sawOld + sawDone + sawKept, kKills);
  }
}

// Two appends to one file at once: both lists whole, one after the other, the old
// last line ended once. One that fails meanwhile takes nothing of the other's away.
TEST(ListWriterFaults, AppendsAtOnceComeOneAfterTheOther) {
  TempFolder folder;
  const Names first = Numbered("first-", 100000);
  const Names second = Numbered("second-", 100000);
  const std::string oldList = "old";
  const std::string target = folder / "list.txt";
  const std::string firstThenSecond = oldList + "\r\n" + AsList(first) + AsList(second);
  const std::string secondThenFirst = oldList + "\r\n" + AsList(second) + AsList(first);
  const std::string secondAlone = oldList + "\r\n" + AsList(second);
  // The first writer fails half-way through in the rounds with a limit.
  const rlim_t halfWay = oldList.size() + AsList(first).size() / 2;

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    folder.Write("list.txt", oldList);
    const bool failing = round % 3 == 2;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    auto start = [&](const Names& names, rlim_t sizeLimit) {
      const pid_t child = fork();
      if (child == 0) {
        close(go[1]);
        alarm(30);
        IgnoreWriteSignals();
        if (sizeLimit != 0) {
          const rlimit limit{sizeLimit, sizeLimit};
          setrlimit(RLIMIT_FSIZE, &limit);
        }
        char byte;
        if (read(go[0], &byte, 1) < 0) _exit(3);  // both start together
        try {
          WriteListFile(*MakeSystemListFiles(), target, names, Mode::Append);
        } catch (const Failure&) {
          _exit(1);
        }
        _exit(0);
      }
      return child;
    };
    const pid_t a = start(first, failing ? halfWay : 0);
    const pid_t b = start(second, 0);
    close(go[0]);
    close(go[1]);  // the end of file lets both go
    int statusA = 0;
    int statusB = 0;
    waitpid(a, &statusA, 0);
    waitpid(b, &statusB, 0);
    ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
    EXPECT_EQ(WEXITSTATUS(statusB), 0);
    const std::string now = Content(target);
    if (failing) {
      EXPECT_EQ(WEXITSTATUS(statusA), 1);
      EXPECT_TRUE(now == secondAlone) << now.size() << " bytes, not " << secondAlone.size();
    } else {
      EXPECT_EQ(WEXITSTATUS(statusA), 0);
      EXPECT_TRUE(now == firstThenSecond || now == secondThenFirst)
          << now.size() << " bytes, not " << firstThenSecond.size();
    }
    EXPECT_EQ(Leftovers(folder, {"list.txt"}), std::vector<std::string>{});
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

// Runs `body` in a child process as the user nobody; true when it exited with 0.
bool AsNobody(const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(30);
    IgnoreWriteSignals();
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
