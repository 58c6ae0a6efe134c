// SPDX-License-Identifier: MIT
// The registry as a 64-bit build sees it: the game's 32-bit installer wrote its key
// into the 32-bit view, and the test run seeds it (and the odd values below) there.

#include <gtest/gtest.h>

#include "controls/failure.h"
#include "platform/system_registry.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"

#include <windows.h>

#include <ostream>
#include <string>

namespace corvane::platform {
namespace {

using win32::ErrorText;

// A value's full name as the reader takes it: the hive, the key, then the value name after the
// last backslash.
constexpr const char* kGameFolder =
    "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\folder";
// The same key without hive or value name, for opening it directly through the registry API.
constexpr const wchar_t* kGameKey =
    L"SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament";
// Ends in a backslash so a value name can be appended straight after it.
constexpr const char* kTestKey = "HKLM\\SOFTWARE\\Corvane Tests\\";

// Makes a new registry reader for every read, so nothing carries over between reads.
std::string Read(const std::string& name) {
  return MakeSystemRegistry()->RegRead(name);
}

// The hive may also be spelled out in full, and value names match without regard to case: FOLDER
// finds folder.
TEST(RegistryTest, ReadsTheGameFolderFromThe32BitView) {
  EXPECT_EQ(Read(kGameFolder), "C:\\UnrealTournament");
  EXPECT_EQ(Read("HKEY_LOCAL_MACHINE\\SOFTWARE\\Unreal Technology\\Installed Apps\\"
                 "UnrealTournament\\FOLDER"),
            "C:\\UnrealTournament");
}

// Opening the key without KEY_WOW64_32KEY must fail with not-found, while opening it with that
// flag must succeed.
TEST(RegistryTest, TheGameKeyIsOnlyInThe32BitView) {
  // What makes the test above prove the reader asks for the 32-bit view.
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_QUERY_VALUE, &key),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// An empty string value reads as an empty string, not a failure; wide text comes back converted to
// UTF-8.
TEST(RegistryTest, StringValuesComeBackAsUtf8) {
  EXPECT_EQ(Read(std::string(kTestKey) + "empty"), "");
  EXPECT_EQ(Read(std::string(kTestKey) + "unicode"), "C:\\Spiele\\Über Жизнь");
}

// The value is written into the 32-bit view as REG_DWORD 0xFFFFFFFF and must read back as "-1",
// the same bits taken as a signed 32-bit number.
TEST(RegistryTest, NumbersComeBackAsDecimalText) {
  EXPECT_EQ(Read(std::string(kTestKey) + "number"), "42");
  // As the shell gives a DWORD: a signed 32-bit number.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvane Tests", 0,
                          KEY_SET_VALUE | KEY_WOW64_32KEY, &key),
            ERROR_SUCCESS);
  const DWORD allBits = 0xFFFFFFFF;
  ASSERT_EQ(RegSetValueExW(key, L"negative", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&allBits),
                           sizeof allBits),
            ERROR_SUCCESS);
  EXPECT_EQ(Read(std::string(kTestKey) + "negative"), "-1");
  RegDeleteValueW(key, L"negative");
  RegCloseKey(key);
}

// The expected text is SystemRoot, converted to UTF-8, followed by \Corvane, so the reader must
// expand the environment reference in the stored value.
TEST(RegistryTest, ExpandableStringsAreExpanded) {
  wchar_t windows[MAX_PATH];
  ASSERT_NE(GetEnvironmentVariableW(L"SystemRoot", windows, MAX_PATH), 0u);
  // A UTF-16 unit can take up to three UTF-8 bytes, hence three times MAX_PATH.
  char expected[MAX_PATH * 3];
  WideCharToMultiByte(CP_UTF8, 0, windows, -1, expected, sizeof expected, nullptr, nullptr);
  EXPECT_EQ(Read(std::string(kTestKey) + "expand"), std::string(expected) + "\\Corvane");
}

// One failing case: the name handed to the reader, and the error code whose ErrorText the failure
// must carry.
struct FailingRead {
  const char* name;
  unsigned long error;  // the system's description of it is the failure's text
};
// Makes gtest show each case by its name rather than by the struct's raw bytes.
void PrintTo(const FailingRead& read, std::ostream* out) {
  *out << read.name;
}

class RegistryFailureTest : public ::testing::TestWithParam<FailingRead> {};

// A read that returns text fails the case and shows that text.
TEST_P(RegistryFailureTest, FailsWithTheSystemsDescription) {
  try {
    const std::string text = Read(GetParam().name);
    ADD_FAILURE() << "read \"" << text << "\"";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), ErrorText(GetParam().error));
  }
}

// Cases: a missing key, a missing value, a value whose type the reader does not turn into text, a
// key only in the 64-bit view, an HKCU name, a name with no hive, and a name the reader cannot
// convert.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryFailureTest,
    ::testing::Values(
        FailingRead{"HKLM\\SOFTWARE\\Corvane Tests\\No Such Key\\folder", ERROR_FILE_NOT_FOUND},
        FailingRead{"HKLM\\SOFTWARE\\Corvane Tests\\missing", ERROR_FILE_NOT_FOUND},
        FailingRead{"HKLM\\SOFTWARE\\Corvane Tests\\names", ERROR_UNSUPPORTED_TYPE},
        // Seeded in the 64-bit view only: never read from there.
        FailingRead{"HKLM\\SOFTWARE\\Corvane Tests 64\\folder", ERROR_FILE_NOT_FOUND},
        FailingRead{"HKCU\\SOFTWARE\\Corvane Tests\\empty", ERROR_BAD_PATHNAME},
        FailingRead{"folder", ERROR_BAD_PATHNAME},
        FailingRead{"HKLM\\SOFTWARE\\Corvane Tests\\\xff", ERROR_NO_UNICODE_TRANSLATION}));

// ErrorText keeps the system's words but drops the trailing line break and space; two codes give
// different texts, and 0x2FFFFFFF, which is 805306367, comes back as "Error 805306367".
TEST(ErrorTextTest, KeepsTheSystemsWordsWithoutTheLineBreak) {
  const std::string text = ErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), ' ');
  EXPECT_NE(ErrorText(ERROR_PATH_NOT_FOUND), text);
  EXPECT_EQ(ErrorText(0x2FFFFFFF), "Error 805306367");
}

}  // namespace
}  // namespace corvane::platform
