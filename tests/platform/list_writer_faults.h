// SPDX-License-Identifier: MIT
// What the tests of the list writer against real files share: lists of names, what a
// path shows before and after a write, and writes in a child process, which may be
// limited in file size, killed part-way or run as another user.
#pragma once

#include <grp.h>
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
#include <ostream>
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

namespace corvane::platform::faults {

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

inline Names Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i) + ".unr");
  return Names(std::move(names));
}

inline std::string AsList(const Names& names) {
  std::string text;
  for (const std::string& name : names.all()) text += name + "\r\n";
  return text;
}

inline std::string Content(const std::string& path) {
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

inline std::ostream& operator<<(std::ostream& out, const State& s) {
  if (!s.exists) return out << "(missing)";
  if (s.link) out << "link to " << s.linkTarget << ", ";
  return out << (s.regular ? "file" : "other") << " mode " << std::oct << s.mode << std::dec
             << " owner " << s.owner << ", " << s.content.size() << " bytes";
}

inline State StateOf(const std::string& path) {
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
inline std::vector<std::string> Leftovers(const TempFolder& folder,
                                          std::vector<std::string> known) {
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
inline Outcome WriteInChild(const std::string& path, const Names& names, Mode mode,
                            rlim_t sizeLimit, unsigned timeout = 30) {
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
inline std::string KilledAfter(const std::string& target, const Names& names, Mode mode,
                               double delay) {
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

inline const Names kOld = Numbered("old", 2000);    // about 24 KB
inline const Names kBig = Numbered("name", 20000);  // about 250 KB
inline constexpr rlim_t kLimit = 100000;

inline std::string At(const TempFolder& folder, const std::string& name,
                      const std::string& content) {
  folder.Write(name, content);
  return folder / name;
}

// Runs `body` in a child process as the user nobody; true when it exited with 0.
inline bool AsNobody(const std::function<bool()>& body) {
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

}  // namespace corvane::platform::faults
