#include <gtest/gtest.h>

#include "controls/failure.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"
#include "temp_folder.h"

#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using testing::TempFolder;

class ListFileTest : public ::testing::Test {
 protected:
  // Writes the lines to the file, each ended by CR LF, as the writers do.
  void WriteList(const std::string& name, Mode mode, std::initializer_list<std::string> lines) {
    const auto file = files_->Open(folder_ / name, mode);
    for (const std::string& line : lines) {
      file->Write(line);
      file->Write("\r\n");
    }
    file->Close();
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
    EXPECT_FALSE(file->EndsInsideLine());
    file->Write("a.txt\r\n");
    EXPECT_NO_THROW(file->Close());
  }
}

TEST_F(ListFileTest, AFileNameOutsideTheCodePageIsStillOpened) {
  // Only the names written into the file go through the code page, not its path.
  WriteList("Список é Ā.txt", Mode::Output, {"a"});
  EXPECT_EQ(folder_.Read("Список é Ā.txt"), "a\r\n");
}

TEST_F(ListFileTest, TellsWhetherTheOldContentEndsInsideALine) {
  struct Case {
    const char* content;  // nullptr: no file
    Mode mode;
    bool insideLine;
  };
  const Case cases[] = {{nullptr, Mode::Append, false},     {"", Mode::Append, false},
                        {"a.txt", Mode::Append, true},      {"a.txt\r", Mode::Append, true},
                        {"a.txt\r\n", Mode::Append, false}, {"a\n", Mode::Append, false},
                        {"a.txt", Mode::Output, false}};
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = "case" + std::to_string(number++) + ".txt";
    if (c.content != nullptr) folder_.AddFile(name, c.content);
    const auto file = files_->Open(folder_ / name, c.mode);
    EXPECT_EQ(file->EndsInsideLine(), c.insideLine) << name;
    file->Write("x");
    file->Close();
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
    file->Close();
    EXPECT_EQ(folder_.Read("list.txt"), std::string("first\r\n") + expected + "\r\n");
    return;
  }
  try {
    file->Write(GetParam().name);
    ADD_FAILURE() << "wrote " << GetParam().name << " in code page " << codePage;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), std::string("the name ") + GetParam().name +
                                         " cannot be written in the system code page");
  }
  file->Close();
  EXPECT_EQ(folder_.Read("list.txt"), "first\r\n");  // what came before stays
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
}

TEST_F(ListFileTest, ALongListIsWrittenWhole) {
  const auto file = files_->Open(folder_ / "list.txt", Mode::Output);
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    const std::string line = "name" + std::to_string(i) + ".txt\r\n";
    file->Write(line);
    expected += line;
  }
  file->Close();
  EXPECT_EQ(folder_.Read("list.txt"), expected);
}

}  // namespace
}  // namespace corvane::platform
