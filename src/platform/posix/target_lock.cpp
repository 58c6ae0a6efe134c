// SPDX-License-Identifier: MIT
#include "platform/posix/target_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "controls/failure.h"
#include "platform/posix/fd.h"

namespace corvane::platform::posix {
namespace {

// What tells that the holder is getting on: the file that the name shows, its size
// and its times.
struct Progress {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;
  long long changed = 0;
  bool operator==(const Progress&) const = default;
};

Progress ProgressOf(int folder, const std::string& name) {
  struct stat info;
  // A name that shows nothing gives all zeros, so a missing target reads as unchanged from one
  // poll to the next rather than as progress.
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
  // Times become whole nanoseconds, e.g. 2 s and 5 ns give 2000000005, so a change in either part
  // changes the value compared.
  return {info.st_dev, info.st_ino, info.st_size,
          info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

}  // namespace

void Backoff::Pause() {
  const timespec pause{0, nanoseconds_};
  ::nanosleep(&pause, nullptr);
  // Doubles from half a millisecond: 0.5, 1, 2, 4, 8, 16, then held at 20 ms.
  nanoseconds_ = std::min(nanoseconds_ * 2, 20'000'000L);
}

void ThrowBusy(const std::string& path) {
  throw Failure("another program is writing \"" + EscapedName(path) +
                "\"; the file was left as it was. Try again once it is done");
}

void LockTarget(int file, int folder, const std::string& name, std::chrono::milliseconds wait,
                const std::string& path) {
  using Clock = std::chrono::steady_clock;
  Progress last = ProgressOf(folder, name);
  Clock::time_point deadline = Clock::now() + wait;
  Backoff backoff;
  for (;;) {
    // Non-blocking, so the loop can watch the holder's progress between tries.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) return;
    // An interrupted try counts as busy and is tried again.
    if (errno != EWOULDBLOCK && errno != EINTR) ThrowErrno(errno);
    const Progress now = ProgressOf(folder, name);
    // Any change restarts the full wait; only `wait` with nothing changing gives up.
    if (now != last) {
      last = now;
      deadline = Clock::now() + wait;
    } else if (Clock::now() >= deadline) {
      ThrowBusy(path);
    }
    backoff.Pause();
  }
}

}  // namespace corvane::platform::posix
