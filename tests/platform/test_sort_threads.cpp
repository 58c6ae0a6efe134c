// SPDX-License-Identifier: MIT
// The sort of a big folder runs on two threads that hand each other work. A lost
// wakeup between them once hung about one listing in fifteen under Wine, so this runs
// the two-thread sort many times: CORVANE_SORT_ROUNDS sets how many (the test command
// raises it under Wine and under ThreadSanitizer). A round that does not end within a
// minute ends the whole test program, rather than leaving it to hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "listing/listing.h"
#include "listing/natural_order.h"

namespace corvane::platform {

using listing::FolderSnapshot;
using listing::NaturalLess;

namespace {

int Rounds() {
  const char* text = std::getenv("CORVANE_SORT_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 10;
}

// Ends the process when a round takes longer than a minute: a hang is a failure
// that must show in the report, not a test run that never ends.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          while (!done_) {
            const auto seen = round_;
            if (!wake_.wait_for(lock, std::chrono::minutes(1),
                                [&] { return done_ || round_ != seen; })) {
              std::fprintf(stderr, "the two-thread sort hung in round %d\n", round_);
              std::fflush(stderr);
              std::_Exit(3);
            }
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void NextRound() {
    {
      std::lock_guard lock(mutex_);
      ++round_;
    }
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  int round_ = 0;
  bool done_ = false;
  std::thread thread_;
};

std::vector<std::string_view> Order(const FolderSnapshot& folder) {
  std::vector<std::string_view> names;
  names.reserve(folder.size());
  for (std::size_t i = 0; i < folder.size(); ++i) names.push_back(folder.name(i));
  return names;
}

TEST(TwoThreadSort, EndsAndAgreesInEveryRound) {
  // Over the size from which the sort takes a second thread.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> number(0, 999999);
  std::vector<std::string> names;
  for (int i = 0; i < 140000; ++i) {
    names.push_back((i % 5 == 0 ? "Map" : "map") + std::to_string(number(random)) + "_" +
                    std::to_string(i) + (i % 3 == 0 ? ".UNR" : ".unr"));
  }
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  const std::vector<std::string_view> want(expected.begin(), expected.end());

  Watchdog watchdog;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const FolderSnapshot folder(names);
    ASSERT_EQ(Order(folder), want) << "round " << round;
    watchdog.NextRound();
  }
}

}  // namespace
}  // namespace corvane::platform
