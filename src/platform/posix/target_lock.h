// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

namespace corvane::platform::posix {

// Every writer of a list takes an exclusive flock on the file that the target's name
// shows, then checks that the name still shows that file (another writer may have
// put a new one in its place meanwhile: that one is the target then, and its lock
// is taken in turn). Only a writer holding the lock of the file that the name shows
// changes what the name shows, so the writers of one name come one after the other.

// Waits for the lock on `file`, which `name` in `folder` showed when it was opened.
// A holder whose target keeps changing (a writer putting its list in place, the next
// one taking over) is waited for; after `wait` with nothing changing, the holder is
// taken for stopped and this throws the failure that says so, naming `path`.
void LockTarget(int file, int folder, const std::string& name, std::chrono::milliseconds wait,
                const std::string& path);

// The failure of a writer that gave up waiting for another.
[[noreturn]] void ThrowBusy(const std::string& path);

// Sleeps a little longer each time it is called, up to a fiftieth of a second: for
// loops that poll something another process is about to let go.
class Backoff {
 public:
  void Pause();

 private:
  long nanoseconds_ = 500'000;
};

}  // namespace corvane::platform::posix
