// SPDX-License-Identifier: MIT
// Writers of one list racing each other under Windows's locks: one replace against
// eight appends, for a file that is there and one that is not yet; a writer that
// holds the lock and makes no progress; and an append killed part-way, in a process
// of its own (this program again, running only the writer's test case).
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "platform/win32/wide_text.h"
#include "temp_folder.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using testing::TempFolder;

std::string Numbered(const std::string& stem, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += stem + std::to_string(i) + ".unr\r\n";
  return list;
}

void Write(const std::string& path, Mode mode, const std::string& list,
           std::chrono::milliseconds wait = kListLockWait) {
  const auto file = MakeSystemListFiles(wait)->Open(path, mode);
  file->Write(list);
  file->Commit();
}

// The replace's list heads the file, then whole appends, each once, and nothing else.
bool Fits(std::string file, const std::string& replaced, const std::vector<std::string>& appended) {
  if (file.rfind(replaced, 0) != 0) return false;
  file.erase(0, replaced.size());
  std::vector<bool> seen(appended.size(), false);
  while (!file.empty()) {
    bool matched = false;
    for (std::size_t k = 0; k < appended.size() && !matched; ++k) {
      if (!seen[k] && file.rfind(appended[k], 0) == 0) {
        seen[k] = matched = true;
        file.erase(0, appended[k].size());
      }
    }
    if (!matched) return false;
  }
  return true;
}

TEST(ListFileRaces, AReplaceAgainstEightAppends) {
  const std::string replaced = Numbered("replaced-", 2000);
  std::vector<std::string> appended;
  for (int k = 0; k < 8; ++k) appended.push_back(Numbered("append" + std::to_string(k) + "-", 30));
  for (const bool existing : {false, true}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(existing ? "existing" : "absent") + " target, round " +
                   std::to_string(round));
      TempFolder folder;
      if (existing) folder.AddFile("list.txt", "old\r\n");
      const std::string path = folder / "list.txt";
      const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      std::vector<std::string> failures(9);
      std::vector<std::thread> writers;
      for (int k = 0; k < 9; ++k) {
        writers.emplace_back([&, k] {
          WaitForSingleObject(go, INFINITE);
          try {
            if (k == 0) {
              Write(path, Mode::Output, replaced);
            } else {
              Write(path, Mode::Append, appended[static_cast<std::size_t>(k - 1)]);
            }
          } catch (const Failure& failure) {
            failures[static_cast<std::size_t>(k)] = failure.description();
          }
        });
      }
      SetEvent(go);
      for (std::thread& writer : writers) writer.join();
      CloseHandle(go);
      EXPECT_EQ(failures, std::vector<std::string>(9));
      const std::string now = folder.Read("list.txt");
      ASSERT_TRUE(Fits(now, replaced, appended))
          << now.size() << " bytes: the replace's list does not head them, or an append is cut";
    }
  }
}

// A writer that holds the lock and gets nowhere: the next one gives up after the time
// it was given, with a message that names the file, and leaves the file as it was.
TEST(ListFileRaces, AStuckWriterMakesTheNextFailWithinTheWait) {
  TempFolder folder;
  folder.AddFile("list.txt", "old\r\n");
  const std::string path = folder / "list.txt";
  const auto holder = MakeSystemListFiles()->Open(path, Mode::Append);
  holder->Write("half.unr\r\n");
  for (Mode mode : {Mode::Append, Mode::Output}) {
    std::string failure = "(succeeded)";
    const auto start = std::chrono::steady_clock::now();
    try {
      Write(path, mode, "a.unr\r\n", std::chrono::milliseconds(300));
    } catch (const Failure& f) {
      failure = f.description();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(failure, "another program is writing \"" + path +
                           "\"; the file was left as it was. Try again once it is done");
    EXPECT_EQ(folder.Read("list.txt"), "old\r\n");
  }
}

// Run only as the child of the kill tests: writes a long list to the file it names,
// appended or replacing it as CORVANE_CHILD_MODE says.
TEST(ListFileRaces, ChildWrites) {
  const char* path = std::getenv("CORVANE_CHILD_PATH");
  if (path == nullptr) GTEST_SKIP() << "runs only as the child of the kill tests";
  const char* mode = std::getenv("CORVANE_CHILD_MODE");
  Write(path, mode != nullptr && std::string(mode) == "replace" ? Mode::Output : Mode::Append,
        Numbered("brand-new-", 200000));
}

// Starts this program as a child that writes to `path`, kills it after a moment
// chosen at random, and gives what the file then holds to `check`, `kills` times.
template <class Check>
void KillWhileWriting(const std::string& path, Mode mode, int kills, Check check) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=ListFileRaces.ChildWrites --gtest_brief=1";
  SetEnvironmentVariableW(L"CORVANE_CHILD_PATH", win32::Widen(path).c_str());
  SetEnvironmentVariableW(L"CORVANE_CHILD_MODE", mode == Mode::Output ? L"replace" : L"append");
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<DWORD> moment(0, 1500);
  for (int kill = 0; kill < kills; ++kill) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    std::wstring line = command;
    // No console at all: a hidden one gets a console host of its own, which Wine 8
    // sometimes leaves running after the child is killed, and the prefix never ends.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                               nullptr, nullptr, &startup, &child));
    const DWORD delay = moment(random);
    if (WaitForSingleObject(child.hProcess, delay) == WAIT_TIMEOUT) {
      TerminateProcess(child.hProcess, 9);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    check(delay);
  }
  SetEnvironmentVariableW(L"CORVANE_CHILD_PATH", nullptr);
  SetEnvironmentVariableW(L"CORVANE_CHILD_MODE", nullptr);
}

// An append killed at any moment leaves the old list or the old list with every new
// name, never a part of them; the next writer clears what the killed one left.
TEST(ListFileRaces, AKilledAppendLeavesTheOldListOrAllOfTheNewNames) {
  TempFolder folder;
  const std::string oldList = Numbered("old", 50000);
  const std::string grown = oldList + Numbered("brand-new-", 200000);
  folder.AddFile("list.txt", oldList);
  const std::string path = folder / "list.txt";
  int sawOld = 0;
  int sawGrown = 0;
  KillWhileWriting(path, Mode::Append, 8, [&](DWORD delay) {
    const std::string now = folder.Read("list.txt");
    if (now == oldList) {
      ++sawOld;
    } else if (now == grown) {
      ++sawGrown;
    } else {
      ADD_FAILURE() << "after a kill at " << delay << " ms the list has " << now.size()
                    << " bytes: neither " << oldList.size() << " nor " << grown.size();
    }
    folder.AddFile("list.txt", oldList);
  });
  RecordProperty("kills_leaving_old", sawOld);
  RecordProperty("kills_leaving_all_new", sawGrown);
  Write(path, Mode::Append, "a.unr\r\n");
  EXPECT_EQ(folder.Read("list.txt"), oldList + "a.unr\r\n");
}

// A hard-linked list is written in place, the old list kept on the disk beside it
// first: a kill leaves the old list, the whole new one, or a part-written file with
// the old list's copy beside it, which the next writer puts back.
TEST(ListFileRaces, AKilledInPlaceWriteLeavesTheOldListOnTheDisk) {
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replace" : "append");
    TempFolder folder;
    const std::string oldList = Numbered("old", 50000);
    const std::string done = (mode == Mode::Append ? oldList : "") + Numbered("brand-new-", 200000);
    folder.AddFile("list.txt", oldList);
    const std::string path = folder / "list.txt";
    if (!CreateHardLinkW(win32::Widen(folder / "other.txt").c_str(), win32::Widen(path).c_str(),
                         nullptr)) {
      GTEST_SKIP() << "no hard links here";
    }
    int sawKept = 0;
    KillWhileWriting(path, mode, 6, [&](DWORD delay) {
      const std::string now = folder.Read("list.txt");
      bool kept = false;
      for (const auto& entry : std::filesystem::directory_iterator(win32::Widen(folder.path()))) {
        const std::wstring name = entry.path().filename().wstring();
        kept = kept || (name.rfind(L".corvane-", 0) == 0 && name.size() > 4 &&
                        name.substr(name.size() - 4) == L".old");
      }
      if (now != oldList && now != done) {
        ++sawKept;
        EXPECT_TRUE(kept) << "after a kill at " << delay << " ms the list has " << now.size()
                          << " bytes and no copy of the old one is beside it";
      }
      Write(path, Mode::Append, "");  // the next writer puts the old list back first
      const std::string after = folder.Read("list.txt");
      EXPECT_TRUE(after == oldList || (now == done && after == done)) << after.size() << " bytes";
      EXPECT_EQ(folder.Read("other.txt"), after);
      // Back to the old list, through the same file.
      const HANDLE file = CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      WriteFile(file, oldList.data(), static_cast<DWORD>(oldList.size()), &written, nullptr);
      CloseHandle(file);
    });
    RecordProperty(mode == Mode::Output ? "replace_kills_leaving_a_kept_copy"
                                        : "append_kills_leaving_a_kept_copy",
                   sawKept);
  }
}

}  // namespace
}  // namespace corvane::platform
