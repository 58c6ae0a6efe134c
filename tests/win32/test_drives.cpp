// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "paths/drive_map.h"
#include "platform/system_drives.h"
#include "platform/system_services.h"

#include <windows.h>

#include <string>

namespace corvane::platform {

using paths::Drive;
using paths::DriveMap;

namespace {

// A letter that names no drive on this system.
char UnusedLetter() {
  // Bit 0 of the mask is A:, so letter - 'A' picks the bit, for example bit 4 for E:. Letters are
  // tried from Y down to D. 0 means every one is in use, and callers assert against that.
  const DWORD used = GetLogicalDrives();
  for (char letter = 'Y'; letter > 'C'; --letter) {
    if ((used & (1u << (letter - 'A'))) == 0) return letter;
  }
  return 0;
}

TEST(DriveTypesTest, AnswersAsTheSystemDoes) {
  const auto types = MakeSystemDriveTypes(MakeSystemDriveMap());
  // 3 is DRIVE_FIXED and 1 is DRIVE_NO_ROOT_DIR; the letter's case does not matter, and an empty
  // letter counts as no drive.
  EXPECT_EQ(types->GetDriveTypeA("C:\\"), 3);
  EXPECT_EQ(types->GetDriveTypeA("c:\\"), 3);
  const char unused = UnusedLetter();
  ASSERT_NE(unused, 0);
  EXPECT_EQ(types->GetDriveTypeA(std::string(1, unused) + ":\\"), 1);
  EXPECT_EQ(types->GetDriveTypeA(":\\"), 1);
}

TEST(DriveMapTest, HoldsTheSystemsDrivesWithLowerCaseLetters) {
  const DriveMap drives = MakeSystemDriveMap();
  const auto c = drives.find('C');
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->letter, 'c');
  EXPECT_EQ(c->root, "C:\\");
  EXPECT_FALSE(drives.find(UnusedLetter()).has_value());
  for (const Drive& drive : drives.drives()) {
    // A drive such as 'd' must have the root "D:\": the letter is lower case, the root upper case.
    EXPECT_TRUE(drive.letter >= 'a' && drive.letter <= 'z') << drive.root;
    EXPECT_EQ(drive.root, std::string(1, static_cast<char>(drive.letter - 'a' + 'A')) + ":\\");
  }
}

TEST(DriveMapTest, WindowsPathsAreAlreadyNative) {
  const DriveMap drives = MakeSystemDriveMap();
  EXPECT_EQ(drives.ToNative("C:\\"), "C:\\");
  EXPECT_EQ(drives.ToNative("C:\\windows\\system32"), "C:\\windows\\system32");
  // The lower-case lookup finds the same drive as 'C', and its text maps back to the root
  // unchanged.
  EXPECT_EQ(drives.ToNative(drives.find('c')->text()), "C:\\");
  const auto c = drives.DriveOf("C:\\windows");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->letter, 'c');
}

}  // namespace
}  // namespace corvane::platform
