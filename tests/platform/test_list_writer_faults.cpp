// SPDX-License-Identifier: MIT
// The list writer against real files when things go wrong: a disk that fills up
// part-way (RLIMIT_FSIZE in a child process, with SIGXFSZ ignored, makes write fail
// with EFBIG, no privileges needed), names that cannot be written, targets that are
// no regular file, and a process killed while it replaces a list.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "controls/list_entries.h"
#include "output/list_writer.h"
#include "platform/system_services.h"
#include "temp_folder.h"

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
    IgnoreBrokenPipes();
    if (sizeLimit != 0) {
      signal(SIGXFSZ, SIG_IGN);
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
    IgnoreBrokenPipes();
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
    const pid_t child = fork();
    if (child == 0) {
      alarm(30);
      try {
        WriteListFile(*MakeSystemListFiles(), target, newNames, Mode::Output);
      } catch (const Failure&) {
        _exit(1);
      }
      _exit(0);
    }
    // From right away to a little past the whole write.
    const double delay = whole.seconds * 1.3 * k / (kKills - 1);
    const timespec pause{static_cast<time_t>(delay),
                         static_cast<long>((delay - static_cast<time_t>(delay)) * 1e9)};
    nanosleep(&pause, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = Content(target);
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

}  // namespace
}  // namespace corvane::platform
