// SPDX-License-Identifier: MIT
// Writers of one list racing each other in separate processes, on a tmpfs and on the
// disk that holds the build: one replace against eight appends, for a target that is
// there and for one that is not yet. Whatever the order the kernel picks, the writers
// come one after the other: the replace's list heads the final file, each append
// that came after it follows whole, once, and nothing else is there.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "controls/list_entries.h"
#include "list_writer_faults.h"
#include "output/list_writer.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using faults::Content;
using faults::Names;
using faults::Numbered;

// A fresh folder under `base`, removed with what it holds.
class Folder {
 public:
  explicit Folder(const std::string& base) {
    std::string pattern = base + "/corvane-race-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool OnTmpfs(const std::string& path) {
  struct statfs info;
  return statfs(path.c_str(), &info) == 0 && info.f_type == 0x01021994;  // TMPFS_MAGIC
}

// How the final file reads as the replace's list followed by whole appends, each
// once; empty when it does, else what is wrong.
std::string Misfit(std::string file, const std::string& replaced,
                   const std::vector<std::string>& appended) {
  if (!file.starts_with(replaced)) return "the replace's list does not head the file";
  file.erase(0, replaced.size());
  std::vector<bool> seen(appended.size(), false);
  while (!file.empty()) {
    bool matched = false;
    for (std::size_t k = 0; k < appended.size() && !matched; ++k) {
      if (!seen[k] && file.starts_with(appended[k])) {
        seen[k] = true;
        file.erase(0, appended[k].size());
        matched = true;
      }
    }
    if (!matched) return "bytes that are no whole append: " + file.substr(0, 40);
  }
  return {};
}

// One round: all nine writers start together; true when each exited 0.
bool Race(const std::string& target, const Names& replace, const std::vector<Names>& appends) {
  int go[2];
  if (pipe(go) != 0) return false;
  std::vector<pid_t> children;
  auto start = [&](const Names& names, Mode mode) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      alarm(30);
      IgnoreWriteSignals();
      char byte;
      if (read(go[0], &byte, 1) < 0) _exit(3);
      try {
        WriteListFile(*MakeSystemListFiles(), target, names, mode);
      } catch (const Failure&) {
        _exit(1);
      }
      _exit(0);
    }
    children.push_back(child);
  };
  start(replace, Mode::Output);
  for (const Names& names : appends) start(names, Mode::Append);
  close(go[0]);
  close(go[1]);  // the end of file lets all go
  bool all = true;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    all = all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return all;
}

void RaceIn(const std::string& base) {
  const Folder folder(base);
  ASSERT_FALSE(folder.path().empty()) << "cannot make a folder under " << base;
  const std::string target = folder.path() + "/list.txt";
  const Names replace = Numbered("replaced-", 3000);
  std::vector<Names> appends;
  std::vector<std::string> appended;
  for (int k = 0; k < 8; ++k) {
    appends.push_back(Numbered("append" + std::to_string(k) + "-", 40));
    appended.push_back(faults::AsList(appends.back()));
  }
  for (const bool existing : {false, true}) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(std::string(existing ? "existing" : "absent") + " target, round " +
                   std::to_string(round));
      std::filesystem::remove(target);
      if (existing) std::ofstream(target, std::ios::binary) << "old\r\n";
      ASSERT_TRUE(Race(target, replace, appends)) << "a writer failed or was killed";
      const std::string misfit = Misfit(Content(target), faults::AsList(replace), appended);
      ASSERT_EQ(misfit, "");
      for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename(), "list.txt") << "left behind";
      }
    }
  }
}

TEST(ListWriterRaces, AReplaceAgainstEightAppendsOnTmpfs) {
  if (!OnTmpfs("/dev/shm")) GTEST_SKIP() << "no tmpfs at /dev/shm here";
  RaceIn("/dev/shm");
}

// The build's own folder: a disk file system, where renames and locks take longer.
TEST(ListWriterRaces, AReplaceAgainstEightAppendsOnTheDisk) {
  const std::string here = std::filesystem::current_path().string();
  if (OnTmpfs(here)) GTEST_SKIP() << "the build folder is on a tmpfs here";
  RaceIn(here);
}

// A writer stopped (SIGSTOP) while it holds the lock: the next one waits the time it
// was given, then fails with a message that names the file and says why, and the
// file stays as it was.
TEST(ListWriterRaces, AStoppedWriterMakesTheNextFailWithinTheWait) {
  const Folder folder(std::filesystem::temp_directory_path().string());
  ASSERT_FALSE(folder.path().empty());
  const std::string target = folder.path() + "/list.txt";
  constexpr auto kWait = std::chrono::milliseconds(400);
  for (const Mode holder : {Mode::Append, Mode::Output}) {
    for (const Mode next : {Mode::Append, Mode::Output}) {
      SCOPED_TRACE(std::string(holder == Mode::Append ? "an append" : "a replace") + " stopped, " +
                   (next == Mode::Append ? "an append" : "a replace") + " next");
      std::ofstream(target, std::ios::binary) << "old\r\n";
      int locked[2];
      ASSERT_EQ(pipe(locked), 0);
      const pid_t child = fork();
      if (child == 0) {
        close(locked[0]);
        alarm(30);
        const auto file = MakeSystemListFiles()->Open(target, holder);
        file->WriteLine("half.unr");
        if (write(locked[1], "x", 1) != 1) _exit(2);
        for (;;) pause();
      }
      close(locked[1]);
      char byte;
      ASSERT_EQ(read(locked[0], &byte, 1), 1) << "the holder never took the lock";
      close(locked[0]);
      kill(child, SIGSTOP);

      const auto start = std::chrono::steady_clock::now();
      std::string failure = "(succeeded)";
      try {
        WriteListFile(*MakeSystemListFiles(kWait), target, Numbered("a", 3), next);
      } catch (const Failure& f) {
        failure = f.description();
      }
      const auto waited = std::chrono::steady_clock::now() - start;
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);

      EXPECT_EQ(failure, "another program is writing \"" + target +
                             "\"; the file was left as it was. Try again once it is done");
      EXPECT_GE(waited, kWait);
      EXPECT_LT(waited, kWait + std::chrono::seconds(5)) << "waited far past its time";
      EXPECT_EQ(Content(target), "old\r\n");
    }
  }
}

}  // namespace
}  // namespace corvane::platform
