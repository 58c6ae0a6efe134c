// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"
#include "temp_folder.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using LastByte = ListFile::LastByte;
using testing::TempFolder;

// The names in a folder, sorted.
std::vector<std::string> Entries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(win32::Widen(folder.path()))) {
    names.push_back(win32::Narrow(entry.path().filename().wstring()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(win32::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ListFileTest : public ::testing::Test {
 protected:
  // Writes the lines to the file, each ended by CR LF, as the writers do.
  void WriteList(const std::string& name, Mode mode, std::initializer_list<std::string> lines) {
    const auto file = files_->Open(folder_ / name, mode);
    for (const std::string& line : lines) {
      file->Write(line);
      file->Write("\r\n");
    }
    file->Commit();
  }

  const std::unique_ptr<ListFileSystem> files_ = MakeSystemListFiles();
  TempFolder folder_;
};

TEST_F(ListFileTest, OutputReplacesAndAppendAddsAfterTheLastByte) {
  WriteList("list.txt", Mode::Output, {"a.txt", "b.txt"});
  EXPECT_EQ(folder_.Read("list.txt"), "a.txt\r\nb.txt\r\n");
  WriteList("list.txt", Mode::Append, {"c.txt"});
  EXPECT_EQ(folder_.Read("list.txt"), "a.txt\r\nb.txt\r\nc.txt\r\n");
  WriteList("list.txt", Mode::Output, {});
  EXPECT_EQ(folder_.Read("list.txt"), "");
  WriteList("new.txt", Mode::Append, {});
  EXPECT_EQ(folder_.Read("new.txt"), "");
}

TEST_F(ListFileTest, TheNullDeviceTakesAList) {
  for (Mode mode : {Mode::Append, Mode::Output}) {
    const auto file = files_->Open("NUL", mode);
    EXPECT_EQ(file->OldLastByte(), LastByte::None);
    file->Write("a.txt\r\n");
    EXPECT_NO_THROW(file->Commit());
  }
}

TEST_F(ListFileTest, AFileNameOutsideTheCodePageIsStillOpened) {
  // Only the names written into the file go through the code page, not its path.
  WriteList("Список é Ā.txt", Mode::Output, {"a"});
  EXPECT_EQ(folder_.Read("Список é Ā.txt"), "a\r\n");
}

TEST_F(ListFileTest, TellsTheOldContentsLastByte) {
  struct Case {
    const char* content;  // nullptr: no file
    Mode mode;
    LastByte last;
  };
  const Case cases[] = {{nullptr, Mode::Append, LastByte::None},
                        {"", Mode::Append, LastByte::None},
                        {"a.txt", Mode::Append, LastByte::Other},
                        {"a.txt\r", Mode::Append, LastByte::CarriageReturn},
                        {"a.txt\r\n", Mode::Append, LastByte::LineFeed},
                        {"a\n", Mode::Append, LastByte::LineFeed},
                        {"a.txt", Mode::Output, LastByte::None}};
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = "case" + std::to_string(number++) + ".txt";
    if (c.content != nullptr) folder_.AddFile(name, c.content);
    const auto file = files_->Open(folder_ / name, c.mode);
    EXPECT_EQ(file->OldLastByte(), c.last) << name;
    file->Write("x");
    file->Commit();
    // Appending goes after the old content, which stays as it was.
    const std::string old = c.content && c.mode == Mode::Append ? c.content : "";
    EXPECT_EQ(folder_.Read(name), old + "x") << name;
  }
}

struct CodePageCase {
  const char* name;
  const char* in1252;  // the bytes in code page 1252; nullptr: not writable there
  const char* in1251;
};
void PrintTo(const CodePageCase& c, std::ostream* out) {
  *out << c.name;
}

class ListFileCodePageTest : public ListFileTest,
                             public ::testing::WithParamInterface<CodePageCase> {};

// The test run sets Wine's code page through the locale: 1252 by default, 1251 in
// ru_RU.UTF-8. It names the one it set, so that a run in the wrong one fails instead
// of skipping the cases below.
TEST(CodePageTest, IsTheOneTheRunAskedFor) {
  const char* expected = std::getenv("CORVANE_EXPECTED_CODE_PAGE");
  if (expected == nullptr) GTEST_SKIP() << "no code page asked for";
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

TEST_P(ListFileCodePageTest, WritesNamesInTheSystemCodePageOrFails) {
  const UINT codePage = GetACP();
  if (codePage != 1252 && codePage != 1251) GTEST_SKIP() << "code page " << codePage;
  const char* expected = codePage == 1252 ? GetParam().in1252 : GetParam().in1251;

  const auto file = files_->Open(folder_ / "list.txt", Mode::Output);
  file->Write("first\r\n");
  if (expected != nullptr) {
    file->Write(GetParam().name);
    file->Write("\r\n");
    file->Commit();
    EXPECT_EQ(folder_.Read("list.txt"), std::string("first\r\n") + expected + "\r\n");
    return;
  }
  const std::string failure =
      std::string("the name ") + GetParam().name + " cannot be written in the system code page";
  try {
    file->Write(GetParam().name);
    ADD_FAILURE() << "wrote " << GetParam().name << " in code page " << codePage;
  } catch (const Failure& caught) {
    EXPECT_EQ(caught.description(), failure);
  }
  // The failure sticks, and the new file goes again.
  try {
    file->Commit();
    ADD_FAILURE() << "committed after a failed write";
  } catch (const Failure& caught) {
    EXPECT_EQ(caught.description(), failure);
  }
  EXPECT_FALSE(Exists(folder_ / "list.txt"));
}

INSTANTIATE_TEST_SUITE_P(Names, ListFileCodePageTest,
                         ::testing::Values(CodePageCase{"plain.txt", "plain.txt", "plain.txt"},
                                           CodePageCase{"é.txt", "\xE9.txt", nullptr},
                                           CodePageCase{"Жизнь.txt", nullptr,
                                                        "\xC6\xE8\xE7\xED\xFC.txt"},
                                           CodePageCase{"€.txt", "\x80.txt", "\x88.txt"},
                                           // No best fit: Windows would write A and go on.
                                           CodePageCase{"Ā.txt", nullptr, nullptr},
                                           CodePageCase{"\xFF.txt", nullptr, nullptr}));

TEST_F(ListFileTest, AFailingNameAsAWholeLineIsNamedWithoutItsLineEnd) {
  const auto file = files_->Open(folder_ / "list.txt", Mode::Output);
  try {
    file->Write("Ā.txt\r\n");
    FAIL() << "wrote a name outside every code page";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "the name Ā.txt cannot be written in the system code page");
  }
}

TEST_F(ListFileTest, OpenFailsWithTheSystemsDescription) {
  folder_.AddFolder("folder");
  struct Case {
    std::string path;
    unsigned long error;
  };
  for (const Case& c : {Case{folder_ / "missing\\list.txt", ERROR_PATH_NOT_FOUND},
                        Case{folder_ / "folder", ERROR_ACCESS_DENIED}}) {
    for (Mode mode : {Mode::Append, Mode::Output}) {
      try {
        files_->Open(c.path, mode);
        ADD_FAILURE() << "opened " << c.path;
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.description(), win32::ErrorText(c.error)) << c.path;
      }
    }
  }
  // Nothing was created, not even a temporary file.
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"folder"});
}

TEST_F(ListFileTest, ALongListIsWrittenWhole) {
  const auto file = files_->Open(folder_ / "list.txt", Mode::Output);
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    const std::string line = "name" + std::to_string(i) + ".txt\r\n";
    file->Write(line);
    expected += line;
  }
  file->Commit();
  EXPECT_EQ(folder_.Read("list.txt"), expected);
}

// All or nothing: a name that cannot be written, early or after much of the list
// reached the disk, leaves the file as it was, in both modes; a new file goes again,
// and no temporary file stays behind.
TEST_F(ListFileTest, AFailureLeavesTheFileAsItWas) {
  struct Case {
    Mode mode;
    const char* old;  // nullptr: no file
    int goodNames;    // written before the failing one
  };
  const Case cases[] = {{Mode::Output, "old1\r\nold2\r\n", 0}, {Mode::Output, "old\r\n", 20000},
                        {Mode::Output, nullptr, 20000},        {Mode::Append, "old", 0},
                        {Mode::Append, "old\r", 20000},        {Mode::Append, nullptr, 20000}};
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder / "list.txt";
    if (c.old) folder.AddFile("list.txt", c.old);
    {
      const auto file = files_->Open(path, c.mode);
      if (c.mode == Mode::Append && c.old) file->Write("\r\n");
      for (int i = 0; i < c.goodNames; ++i) file->Write("name" + std::to_string(i) + ".txt\r\n");
      EXPECT_THROW(file->Write("\xC4\x80.txt"), Failure);  // U+0100, in neither code page
    }
    SCOPED_TRACE(std::string(c.mode == Mode::Append ? "append to " : "replace ") +
                 (c.old ? c.old : "(none)") + " after " + std::to_string(c.goodNames));
    if (c.old) {
      EXPECT_EQ(folder.Read("list.txt"), c.old);
      EXPECT_EQ(Entries(folder), std::vector<std::string>{"list.txt"});
    } else {
      EXPECT_EQ(Entries(folder), std::vector<std::string>{});
    }
  }
}

// Until the commit a replaced file is untouched; the list waits in a temporary file
// beside it, and the writers' lock file holds the others off. Both go with the commit.
TEST_F(ListFileTest, AReplacedFileChangesOnlyOnCommit) {
  folder_.AddFile("list.txt", "old\r\n");
  const auto file = files_->Open(folder_ / "list.txt", Mode::Output);
  file->Write(std::string(200000, 'x'));
  EXPECT_EQ(folder_.Read("list.txt"), "old\r\n");
  const std::vector<std::string> during = Entries(folder_);
  ASSERT_EQ(during.size(), 3u);
  const auto count = [&](const char* suffix) {
    return std::count_if(during.begin(), during.end(), [&](const std::string& name) {
      return name.starts_with(".corvane-") && name.ends_with(suffix);
    });
  };
  EXPECT_EQ(count(".lock"), 1);
  EXPECT_EQ(count(".tmp"), 1);
  file->Commit();
  EXPECT_EQ(folder_.Read("list.txt").size(), 200000u);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"list.txt"});
}

// Temporary files left by a run that died are cleared by the next replace in their
// folder, once they are a while old; fresh ones and files merely named alike stay.
TEST_F(ListFileTest, StaleTemporaryFilesAreCleared) {
  const std::string stale = ".corvane-0123456789abcdef.tmp";
  const std::string fresh = ".corvane-fedcba9876543210.tmp";
  const std::string alike = ".corvane-0123456789abcdef.txt";
  for (const std::string& name : {stale, fresh, alike}) folder_.AddFile(name, "half a list");
  const HANDLE old = CreateFileW(win32::Widen(folder_ / stale).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(old, INVALID_HANDLE_VALUE);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  ticks.QuadPart -= 10ull * 60 * 10'000'000;  // ten minutes ago
  const FILETIME then{ticks.LowPart, ticks.HighPart};
  ASSERT_TRUE(SetFileTime(old, nullptr, nullptr, &then));
  CloseHandle(old);

  WriteList("list.txt", Mode::Output, {"a"});
  EXPECT_EQ(Entries(folder_), (std::vector<std::string>{alike, fresh, "list.txt"}));
}

TEST_F(ListFileTest, StandardOutputIsWrittenDirectly) {
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE out =
      CreateFileW(win32::Widen(folder_ / "out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  {
    const auto file = MakeStandardOutputListFile();
    EXPECT_EQ(file->OldLastByte(), LastByte::None);
    file->Write("a\r\n");
    file->Commit();
  }
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(out);
  EXPECT_EQ(folder_.Read("out.txt"), "a\r\n");
}

// What the target was stays: its attributes (hidden here), its creation time and its
// other names (hard links), whichever way the list is written.
TEST_F(ListFileTest, AHiddenFileStaysHidden) {
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replaced" : "appended to");
    TempFolder folder;
    folder.AddFile("list.txt", "old\r\n", FILE_ATTRIBUTE_HIDDEN);
    const auto file = files_->Open(folder / "list.txt", mode);
    file->Write("a\r\n");
    file->Commit();
    EXPECT_EQ(folder.Read("list.txt"), mode == Mode::Output ? "a\r\n" : "old\r\na\r\n");
    const DWORD attributes = GetFileAttributesW(win32::Widen(folder / "list.txt").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << std::hex << attributes;
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"list.txt"});
  }
}

unsigned long long CreationTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return (static_cast<unsigned long long>(data.ftCreationTime.dwHighDateTime) << 32) |
         data.ftCreationTime.dwLowDateTime;
}

TEST_F(ListFileTest, TheCreationTimeStays) {
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replaced" : "appended to");
    TempFolder folder;
    folder.AddFile("list.txt", "old\r\n");
    const std::wstring path = win32::Widen(folder / "list.txt");
    const HANDLE old = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    const FILETIME then{0, 30000000};  // long ago
    SetFileTime(old, &then, nullptr, nullptr);
    CloseHandle(old);
    const unsigned long long before = CreationTime(path);
    if (before != ((30000000ull << 32) | 0)) {
      GTEST_SKIP() << "this file system keeps no creation time that can be set";
    }
    const auto file = files_->Open(folder / "list.txt", mode);
    file->Write("a\r\n");
    file->Commit();
    EXPECT_EQ(CreationTime(path), before);
  }
}

TEST_F(ListFileTest, HardLinksShowTheNewList) {
  for (Mode mode : {Mode::Output, Mode::Append}) {
    SCOPED_TRACE(mode == Mode::Output ? "replaced" : "appended to");
    TempFolder folder;
    folder.AddFile("list.txt", "old\r\n");
    if (!CreateHardLinkW(win32::Widen(folder / "other.txt").c_str(),
                         win32::Widen(folder / "list.txt").c_str(), nullptr)) {
      GTEST_SKIP() << "no hard links here: " << win32::ErrorText(GetLastError());
    }
    const auto file = files_->Open(folder / "list.txt", mode);
    file->Write("a\r\n");
    file->Commit();
    const std::string expected = mode == Mode::Output ? "a\r\n" : "old\r\na\r\n";
    EXPECT_EQ(folder.Read("list.txt"), expected);
    EXPECT_EQ(folder.Read("other.txt"), expected);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"list.txt", "other.txt"}));
  }
}

// An append goes beside the file as a replace does: until the commit the file is as
// it was, and with nothing to append it is not touched at all.
TEST_F(ListFileTest, AnAppendChangesTheFileOnlyOnCommit) {
  folder_.AddFile("list.txt", "KEEP");
  const std::wstring path = win32::Widen(folder_ / "list.txt");
  const HANDLE old = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(old, INVALID_HANDLE_VALUE);
  const FILETIME then{0, 30000000};  // long ago
  ASSERT_TRUE(SetFileTime(old, nullptr, nullptr, &then));
  CloseHandle(old);
  auto lastWrite = [&] {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
  };
  const unsigned long long before = lastWrite();

  WriteList("list.txt", Mode::Append, {});
  EXPECT_EQ(folder_.Read("list.txt"), "KEEP");
  EXPECT_EQ(lastWrite(), before);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"list.txt"});

  const auto file = files_->Open(folder_ / "list.txt", Mode::Append);
  EXPECT_EQ(file->OldLastByte(), LastByte::Other);
  file->Write("\r\n");
  file->Write(std::string(200000, 'x'));
  EXPECT_EQ(folder_.Read("list.txt"), "KEEP");
  file->Commit();
  EXPECT_EQ(folder_.Read("list.txt"), "KEEP\r\n" + std::string(200000, 'x'));
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"list.txt"});
}

// A second writer of the same file waits until the first has put its list in place,
// then adds to that: a file replaced by a new one, and a hard-linked one written in
// place.
TEST_F(ListFileTest, WritersOfOneFileWaitForEachOther) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "hard-linked" : "replaced");
    TempFolder folder;
    folder.AddFile("list.txt", "old\r\n");
    const std::string path = folder / "list.txt";
    std::vector<std::string> names = {"list.txt"};
    if (linked) {
      if (!CreateHardLinkW(win32::Widen(folder / "other.txt").c_str(), win32::Widen(path).c_str(),
                           nullptr)) {
        GTEST_SKIP() << "no hard links here: " << win32::ErrorText(GetLastError());
      }
      names.emplace_back("other.txt");
    }
    const auto first = files_->Open(path, Mode::Append);
    first->Write("first\r\n");
    struct Second {
      std::string path;
      HANDLE done;
      std::string failure;
    } second{path, CreateEventW(nullptr, TRUE, FALSE, nullptr), {}};
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* context) -> DWORD {
          auto& s = *static_cast<Second*>(context);
          try {
            const auto file = MakeSystemListFiles()->Open(s.path, Mode::Append);
            file->Write("second\r\n");
            file->Commit();
          } catch (const Failure& failure) {
            s.failure = failure.description();
          }
          SetEvent(s.done);
          return 0;
        },
        &second, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(second.done, 500), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the second writer did not wait";
    first->Commit();
    EXPECT_EQ(WaitForSingleObject(second.done, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(second.done);
    EXPECT_EQ(second.failure, "");
    EXPECT_EQ(folder.Read("list.txt"), "old\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(Entries(folder), names);
  }
}

}  // namespace
}  // namespace corvane::platform
