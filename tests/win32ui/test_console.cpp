// SPDX-License-Identifier: MIT
// The command line's text on a redirected standard stream: the ANSI code page and CR
// LF line ends, the same bytes on standard output and standard error.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.h"
#include "win32ui/console.h"
#include "win32ui/text.h"

using namespace corvane;
using corvane::testing::TempFolder;

namespace {

std::string Written(const std::string& utf8) {
  TempFolder folder;
  const std::wstring path = win32ui::Wide(folder / "out.txt");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(win32ui::WriteStandardText(file, utf8));
  CloseHandle(file);
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST(Console, RedirectedTextIsInTheAnsiCodePageWithCrLf) {
  if (GetACP() != 1252) GTEST_SKIP() << "the expected bytes are those of code page 1252";
  EXPECT_EQ(Written("corvane: C:\\Spiele\\caf\xC3\xA9: not found\n"),
            "corvane: C:\\Spiele\\caf\xE9: not found\r\n");
  // A character the code page cannot hold shows as its default character, never as
  // a look-alike (Ā is not A).
  EXPECT_EQ(Written("\xC4\x80 \xD0\x96\n"), "? ?\r\n");
  EXPECT_EQ(Written(""), "");
}
