// SPDX-License-Identifier: MIT
// The list writer killed at any moment while it replaces, appends or writes in place,
// and writers racing for one target: what the target holds afterwards, and what the
// next writer clears.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "list_writer_faults.h"
#include "platform/system_list_files.h"

namespace corvane::platform {
namespace {

using namespace faults;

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

}  // namespace
}  // namespace corvane::platform
