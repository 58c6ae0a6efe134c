// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "paths/drive_map.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/mount_table.h"
#include "platform/system_drives.h"
#include "temp_folder.h"

namespace corvane::platform {

using paths::Drive;
using paths::DriveMap;

namespace {

namespace fs = std::filesystem;
using Letters = std::vector<std::pair<char, std::string>>;

// Flattens a map to (letter, root) pairs in the map's own order, so whole maps compare with one
// EXPECT_EQ and print readably when they differ.
Letters LettersOf(const DriveMap& drives) {
  Letters letters;
  for (const Drive& drive : drives.drives()) letters.emplace_back(drive.letter, drive.root);
  return letters;
}

// Sets an environment variable for one test, putting back what was there.
class ScopedEnv {
 public:
  // Saves the old value only when the variable is set, so the destructor can tell "was unset"
  // apart from "was empty". The name is kept as a pointer, so it must outlive this object; string
  // literals do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was absent, so it is removed again rather than left set to
    // an empty string that later tests would see.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A Wine prefix as wineboot leaves it, with a few odd entries besides.
class WinePrefixTest : public ::testing::Test {
 protected:
  // The folder is made canonical because the system's temporary folder may itself sit behind a
  // link, and the expected roots are compared as plain strings. Besides the drive links, the
  // prefix holds "d::", "com1" and a regular file "x:", none of which may become a drive.
  void SetUp() override {
    prefix_ = fs::canonical(temp_.path()).string() + "/prefix";
    const fs::path dosdevices = prefix_ + "/dosdevices";
    fs::create_directories(dosdevices);
    fs::create_directories(prefix_ + "/drive_c");
    fs::create_directory_symlink("../drive_c", dosdevices / "c:");
    fs::create_directory_symlink("/", dosdevices / "z:");
    fs::create_symlink("/dev/sr0", dosdevices / "d::");           // the device of d:
    fs::create_symlink("/corvane-absent/cd", dosdevices / "e:");  // dangling
    fs::create_symlink("../absent/folder", dosdevices / "f:");    // dangling, relative
    fs::create_symlink(temp_.path() + "/", dosdevices / "G:");    // trailing slash, upper case
    fs::create_symlink("/dev/ttyS0", dosdevices / "com1");        // a port, no drive
    std::ofstream(dosdevices / "x:") << "a file, not a link";
  }

  testing::TempFolder temp_;
  std::string prefix_;
};

// c's link "../drive_c" is resolved from dosdevices, giving prefix/drive_c. Dangling links still
// count: f's "../absent/folder" becomes prefix/absent/folder. G: is lower-cased and loses its
// trailing slash. d (only "d::" exists) and x (a file) get no letter.
TEST_F(WinePrefixTest, TakesTheLettersOfTheDosdevicesLinks) {
  EXPECT_EQ(LettersOf(DrivesOfWinePrefix(prefix_)),
            (Letters{{'c', prefix_ + "/drive_c"},
                     {'e', "/corvane-absent/cd"},
                     {'f', prefix_ + "/absent/folder"},
                     {'g', fs::canonical(temp_.path()).string()},
                     {'z', "/"}}));
}

TEST_F(WinePrefixTest, SystemDrivesComeFromWineprefix) {
  ScopedEnv env("WINEPREFIX", prefix_);
  EXPECT_EQ(WinePrefix(), prefix_);
  EXPECT_EQ(LettersOf(MakeSystemDriveMap()), LettersOf(DrivesOfWinePrefix(prefix_)));
}

// The prefix is moved to $HOME/.wine, and WINEPREFIX is set but empty. The expected result shows
// that an empty value falls back to the home folder, as if the variable were unset.
TEST_F(WinePrefixTest, HomeWineIsThePrefixWithoutWineprefix) {
  fs::rename(prefix_, temp_.path() + "/.wine");
  ScopedEnv home("HOME", temp_.path());
  ScopedEnv env("WINEPREFIX", "");
  EXPECT_EQ(WinePrefix(), temp_.path() + "/.wine");
}

// The folder holds "prefix" but no dosdevices of its own, so it is no prefix. The system map then
// falls back to a first drive c at "/".
TEST_F(WinePrefixTest, AFolderWithoutDosdevicesIsNoPrefix) {
  ScopedEnv env("WINEPREFIX", temp_.path());
  EXPECT_EQ(WinePrefix(), std::nullopt);
  const DriveMap drives = MakeSystemDriveMap();
  ASSERT_FALSE(drives.drives().empty());
  EXPECT_EQ(drives.drives().front().letter, 'c');
  EXPECT_EQ(drives.drives().front().root, "/");
}

// The first drive is c at "/", and the user volumes follow from d in mount point order.
TEST(DriveMap, MountedUserVolumesFollowCInMountPointOrder) {
  std::ifstream in(std::string(CORVANE_FIXTURES) + "/mountinfo.txt");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(LettersOf(DrivesOfMounts(MountTable::Parse(text.str()))),
            (Letters{{'c', "/"},
                     {'d', "/media/u/CARD"},
                     {'e', "/media/u/DVD\tTab"},
                     {'f', "/media/u/Game CD"},
                     {'g', "/media/u/STICK"},
                     {'h', "/mnt/back\\slash\nline"}}));

  // Stacked mounts give one letter; /run/media counts; letters end at z.
  std::string many =
      "1 0 8:1 / /run/media/u/A rw - ext4 /dev/sda1 rw\n"
      "2 0 8:1 / /run/media/u/A rw - ext4 /dev/sda1 rw\n";
  // The numbers start at 100 so that all forty have three digits and string order matches number
  // order. With c plus the 41 user volumes, the letters c to z cap the result at 24. "/mnt/v100"
  // sorts before "/run/media/u/A" and takes d.
  for (int i = 0; i < 40; ++i) {
    many += "3 0 8:1 / /mnt/v" + std::to_string(100 + i) + " rw - ext4 /dev/sda1 rw\n";
  }
  const Letters letters = LettersOf(DrivesOfMounts(MountTable::Parse(many)));
  ASSERT_EQ(letters.size(), 24u);
  EXPECT_EQ(letters[1], (std::pair<char, std::string>{'d', "/mnt/v100"}));
  EXPECT_EQ(letters.back().first, 'z');
}

// find ignores case: 'D' finds the drive stored as 'd'.
TEST(DriveMap, TextAndFind) {
  const DriveMap drives({{'c', "/"}, {'d', "/media/u/Game CD"}});
  EXPECT_EQ(drives.drives()[0].text(), "c: [/]");
  EXPECT_EQ(drives.drives()[1].text(), "d: [/media/u/Game CD]");
  ASSERT_TRUE(drives.find('D').has_value());
  EXPECT_EQ(drives.find('d')->root, "/media/u/Game CD");
  EXPECT_FALSE(drives.find('e').has_value());
}

// Both separators are accepted, doubled ones collapse and a trailing one is dropped. In the "c:
// [...]" form only the letter counts, so "z: [/whatever]" gives "/". Unknown letters give nullopt,
// and paths without a letter, even "", pass through unchanged.
TEST(DriveMap, ToNativeMapsLetteredPathsAndKeepsNativeOnes) {
  const DriveMap drives({{'c', "/home/u/.wine/drive_c"}, {'d', "/media/cd"}, {'z', "/"}});
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"C:\\Games\\UT", "/home/u/.wine/drive_c/Games/UT"},
      {"c:/Games/UT/", "/home/u/.wine/drive_c/Games/UT"},
      {"D:\\a\\\\b", "/media/cd/a/b"},
      {"C:", "/home/u/.wine/drive_c"},
      {"C:\\", "/home/u/.wine/drive_c"},
      {"z:\\", "/"},
      {"Z:\\etc\\fstab", "/etc/fstab"},
      {"c: [/home/u/.wine/drive_c]", "/home/u/.wine/drive_c"},
      {"z: [/whatever]", "/"},
      {"Q:\\Games", std::nullopt},
      {"q: [/]", std::nullopt},
      {"/usr/share/games", "/usr/share/games"},
      {"relative/folder", "relative/folder"},
      {"", ""},
  };
  for (const auto& [path, native] : cases) {
    EXPECT_EQ(drives.ToNative(path), native) << path;
  }
}

// Roots match only at a component boundary, so "drive_cx" falls back to z at "/". A relative path,
// or a map without "/", finds no drive.
TEST(DriveMap, DriveOfTakesTheLongestRootAtAComponentBoundary) {
  const DriveMap drives({{'c', "/home/u/.wine/drive_c"}, {'d', "/media/cd"}, {'z', "/"}});
  const std::pair<const char*, std::optional<char>> cases[] = {
      {"/home/u/.wine/drive_c/Games", 'c'},
      {"/home/u/.wine/drive_c", 'c'},
      {"/home/u/.wine/drive_c/", 'c'},
      {"/home/u/.wine/drive_cx", 'z'},
      {"/media/cd", 'd'},
      {"/media/cdrom", 'z'},
      {"/", 'z'},
      {"relative", std::nullopt},
  };
  for (const auto& [folder, letter] : cases) {
    const auto drive = drives.DriveOf(folder);
    EXPECT_EQ(drive ? std::optional<char>(drive->letter) : std::nullopt, letter) << folder;
  }
  EXPECT_FALSE(DriveMap({{'d', "/media/cd"}}).DriveOf("/home").has_value());
}

// Roots in Windows form keep backslashes. Mixed separators are rewritten to backslashes, and a
// bare "d:" gives the root as stored, "D:\".
TEST(DriveMap, WindowsRootsKeepTheirStyle) {
  const DriveMap drives({{'c', "C:\\"}, {'d', "D:\\"}});
  EXPECT_EQ(drives.ToNative("C:\\Games/UT"), "C:\\Games\\UT");
  EXPECT_EQ(drives.ToNative("d:"), "D:\\");
  EXPECT_EQ(drives.ToNative("c: [C:\\]"), "C:\\");
  ASSERT_TRUE(drives.DriveOf("c:\\games").has_value());
  EXPECT_EQ(drives.DriveOf("c:\\games")->letter, 'c');
  EXPECT_EQ(drives.DriveOf("D:\\")->letter, 'd');
}

}  // namespace
}  // namespace corvane::platform
