// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "controls/drive_type.h"
#include "platform/posix/drive_sources.h"
#include "platform/posix/mount_table.h"
#include "temp_folder.h"

namespace corvane::platform {

using paths::DriveMap;

namespace {

namespace fs = std::filesystem;

std::string MountInfoFixture() {
  std::ifstream in(std::string(CORVANE_FIXTURES) + "/mountinfo.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sysfs tree as the kernel lays it out: dev/block/MAJ:MIN links into devices/,
// partitions inside their disk's folder.
class FakeSysfs {
 public:
  explicit FakeSysfs(std::string root) : root_(std::move(root)) {}

  // A disk at `path` below devices/, its number linked from dev/block.
  void Disk(const std::string& path, const std::string& number, bool removable) const {
    fs::create_directories(root_ + "/devices/" + path);
    std::ofstream(root_ + "/devices/" + path + "/removable") << (removable ? "1\n" : "0\n");
    Link(path, number);
  }
  void Partition(const std::string& diskPath, const std::string& name,
                 const std::string& number) const {
    const std::string path = diskPath + "/" + name;
    fs::create_directories(root_ + "/devices/" + path);
    std::ofstream(root_ + "/devices/" + path + "/partition") << name.back() << "\n";
    Link(path, number);
  }
  const std::string& root() const { return root_; }

 private:
  void Link(const std::string& path, const std::string& number) const {
    fs::create_directories(root_ + "/dev/block");
    fs::create_directory_symlink("../../devices/" + path, root_ + "/dev/block/" + number);
  }

  std::string root_;
};

// The fixture's disks: sda fixed (SATA), sdb a card reader that says it is removable,
// sdc a USB stick that says it is not, sdd a USB disk behind btrfs's anonymous number.
void MakeFixtureDisks(const FakeSysfs& sysfs) {
  const std::string sata = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
  sysfs.Disk(sata, "8:0", false);
  sysfs.Partition(sata, "sda1", "8:1");
  sysfs.Partition(sata, "sda2", "8:2");
  sysfs.Partition(sata, "sda3", "8:3");
  const std::string reader = "pci0000:00/0000:00:1c.0/mmc_host/host1/target1:0:0/block/sdb";
  sysfs.Disk(reader, "8:16", true);
  sysfs.Partition(reader, "sdb1", "8:17");
  sysfs.Disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdc", "8:32",
             false);
  const std::string usbDisk = "pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/host7/block/sdd";
  sysfs.Disk(usbDisk, "8:48", false);
  sysfs.Partition(usbDisk, "sdd2", "8:50");
}

std::optional<DeviceNumber> FixtureNodes(const std::string& node) {
  if (node == "/dev/sdd2") return DeviceNumber{8, 50};
  return std::nullopt;
}

TEST(MountTable, ParsesMountinfoUndoingEscapes) {
  const MountTable table = MountTable::Parse(MountInfoFixture());
  // Three lines of the fixture are not mountinfo and are left out.
  ASSERT_EQ(table.mounts().size(), 22u);
  const Mount& nfs4 = table.mounts()[6];
  EXPECT_EQ(nfs4.mountPoint, "/srv/nfs4");
  EXPECT_EQ(nfs4.fsType, "nfs4");
  EXPECT_EQ(nfs4.source, "server:/export");
  EXPECT_EQ(nfs4.device.major, 0u);
  EXPECT_EQ(nfs4.device.minor, 51u);
  EXPECT_EQ(table.mounts()[9].mountPoint, "/srv/old smb");
  EXPECT_EQ(table.mounts()[12].mountPoint, "/media/u/Game CD");
  EXPECT_EQ(table.mounts()[13].mountPoint, "/media/u/DVD\tTab");
  EXPECT_EQ(table.mounts()[19].mountPoint, "/mnt/back\\slash\nline");
  EXPECT_EQ(MountTable::Parse("").mounts().size(), 0u);
  EXPECT_EQ(MountTable::Load("/corvane-absent/mountinfo").mounts().size(), 0u);
}

TEST(MountTable, ClassifiesThePathsVolume) {
  testing::TempFolder temp;
  const FakeSysfs sysfs(temp.path());
  MakeFixtureDisks(sysfs);
  const MountTable table = MountTable::Parse(MountInfoFixture());
  const std::pair<const char*, int> cases[] = {
      {"/", 3},
      {"/home", 3},
      {"/proc", 3},
      {"/var/lib/overlay", 3},
      {"/mnt/back\\slash\nline/deep", 3},
      {"/run", 6},
      {"/run/user/1000", 6},
      {"/dev/shm", 6},
      {"/dev", 3},
      {"/srv/nfs", 4},
      {"/srv/nfs4", 4},
      {"/srv/smb", 4},
      {"/srv/smb3", 4},
      {"/srv/old smb", 4},
      {"/srv/9p", 4},
      {"/home/u/remote/deep/folder", 4},
      {"/media/u/Game CD", 5},
      {"/media/u/DVD\tTab", 5},
      {"/media/u/CARD", 2},   // disk says removable
      {"/media/u/STICK", 2},  // whole disk on USB
      {"/data", 2},           // btrfs: the node's number leads to a USB disk
      {"/stacked/x", 6},      // the last of two mounts on one point is on top
      {"/media/u/CARDS", 3},  // not inside /media/u/CARD
      {"/srv/nfs4x", 3},
  };
  for (const auto& [path, code] : cases) {
    const Mount* mount = table.MountOf(path);
    ASSERT_NE(mount, nullptr) << path;
    EXPECT_EQ(DriveTypeOfMount(*mount, sysfs.root(), FixtureNodes), code) << path;
  }
  EXPECT_EQ(table.MountOf("relative"), nullptr);

  // Without its device node the btrfs volume, and without a sysfs entry any disk, is
  // taken for a fixed disk.
  EXPECT_EQ(DriveTypeOfMount(*table.MountOf("/data"), sysfs.root(), nullptr), 3);
  EXPECT_EQ(DriveTypeOfMount(*table.MountOf("/media/u/CARD"), temp / "none", nullptr), 3);
}

// The whole query over real folders, a mountinfo naming them and a prefix's registry.
class DriveTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(temp_.path()).string();
    for (const char* folder : {"disk", "cd", "ram", "usb", "sysfs"}) {
      fs::create_directory(root_ + "/" + folder);
    }
    MakeFixtureDisks(FakeSysfs(root_ + "/sysfs"));
    std::ofstream(root_ + "/mountinfo")
        << "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        << "30 20 8:2 / " << root_ << "/disk rw - ext4 /dev/sda2 rw\n"
        << "31 20 11:0 / " << root_ << "/cd ro - iso9660 /dev/sr0 ro\n"
        << "32 20 0:60 / " << root_ << "/ram rw - tmpfs tmpfs rw\n"
        << "33 20 8:32 / " << root_ << "/usb rw - vfat /dev/sdc rw\n";
    std::ofstream(root_ + "/system.reg") << "WINE REGISTRY Version 2\n"
                                            "#arch=win64\n"
                                            "\n"
                                            "[Software\\\\Wine\\\\Drives] 1733000000\n"
                                            "\"e:\"=\"network\"\n"
                                            "\"H:\"=\"hd\"\n"
                                            "\"i:\"=\"something new\"\n"
                                            "\"q:\"=\"cdrom\"\n";
  }

  DriveMap Drives() const {
    return DriveMap({{'a', root_ + "/disk"},
                     {'c', root_ + "/disk"},
                     {'d', root_ + "/cd"},
                     {'e', root_ + "/ram"},
                     {'f', root_ + "/gone"},
                     {'g', root_ + "/usb"},
                     {'h', root_ + "/cd"},
                     {'i', root_ + "/ram"},
                     {'z', "/"}});
  }

  DriveTypeSources Sources(bool withRegistry) const {
    DriveTypeSources sources;
    if (withRegistry) sources.systemReg = root_ + "/system.reg";
    sources.mountInfo = root_ + "/mountinfo";
    sources.sysfs = root_ + "/sysfs";
    return sources;
  }

  testing::TempFolder temp_;
  std::string root_;
};

TEST_F(DriveTypesTest, ThePrefixsWordComesFirst) {
  const auto types = MakeDriveTypes(Drives(), Sources(true));
  const std::pair<const char*, int> cases[] = {
      {"C:\\", 3}, {"c:\\", 3}, {"D:\\", 5}, {"E:\\", 4},  // tmpfs, but the prefix says network
      {"H:\\", 3},                                         // a CD-ROM mount, but the prefix says hd
      {"I:\\", 6},               // a word Wine does not know: the mount decides
      {"Q:\\", 5},               // no link, but the prefix names a CD-ROM drive
      {"A:\\", 2},               // a floppy unless told otherwise
      {"F:\\", 1},               // dangling
      {"G:\\", 2},               // USB
      {"Z:\\", 3}, {"Y:\\", 1},  // no such letter
  };
  for (const auto& [root, code] : cases) EXPECT_EQ(types->GetDriveTypeA(root), code) << root;
}

TEST_F(DriveTypesTest, WithoutAPrefixTheMountDecides) {
  const auto types = MakeDriveTypes(Drives(), Sources(false));
  EXPECT_EQ(types->GetDriveTypeA("E:\\"), 6);
  EXPECT_EQ(types->GetDriveTypeA("H:\\"), 5);
  EXPECT_EQ(types->GetDriveTypeA("Q:\\"), 1);

  DriveTypeSources unreadable = Sources(false);
  unreadable.systemReg = root_ + "/absent.reg";
  EXPECT_EQ(MakeDriveTypes(Drives(), unreadable)->GetDriveTypeA("E:\\"), 6);
}

TEST_F(DriveTypesTest, OnlyALetterColonBackslashIsARoot) {
  const auto types = MakeDriveTypes(Drives(), Sources(true));
  for (const char* root : {":\\", "", "C:", "C:/", "C:\\x", "CC:\\", "1:\\", "c: [/]"}) {
    EXPECT_EQ(types->GetDriveTypeA(root), DriveTypeQuery::kDriveNoRootDir) << root;
  }
}

TEST(DriveTypes, SystemQueryAnswersForThisMachine) {
  // This machine's own / is some real file system: never "no volume".
  const auto types = MakeDriveTypes(DriveMap({{'c', "/"}}), DriveTypeSources{});
  EXPECT_NE(types->GetDriveTypeA("C:\\"), DriveTypeQuery::kDriveNoRootDir);
  EXPECT_EQ(types->GetDriveTypeA("D:\\"), DriveTypeQuery::kDriveNoRootDir);
}

}  // namespace
}  // namespace corvane::platform
