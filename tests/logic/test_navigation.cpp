// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "logic/harness.h"

namespace corvane::testing {
namespace {

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    h.fs.AddFiles("C:\\Games", Names({"a.txt", "b.unr"}));
    h.fs.AddFiles("D:\\", Names({"d.txt", "d.unr"}));
    h.fs.AddFiles("D:\\Sub", Names({"s.txt"}));
    h.fs.AddFiles("E:\\", Names({"cd.txt"}));
    h.svc.driveTypes.codes["d:\\"] = 3;
    h.svc.driveTypes.codes["e:\\"] = 5;
    h.svc.driveTypes.codes["n:\\"] = 4;
    h.svc.driveTypes.codes["r:\\"] = 2;
    auto& m = h.Open();
    m.Dir1.setPath("C:\\Games");
    m.lblExt.setCaption("*.txt");  // as "OK" in the extension dialog leaves it
    m.lstdata.setPattern("*.txt");
    m.filData.setPattern("*.txt");
    m.List1.AddItem("chosen.unr");
  }
  Harness h;
};

TEST_F(Navigation, OtherDriveKindsAreShownButIgnored) {
  auto& m = h.main();
  for (const char* drive : {"e: [/media/cdrom]", "n: [/net]", "r: [/media/usb]", "q: [gone]"}) {
    m.drvList.Pick(drive);
    EXPECT_EQ(m.drvList.Drive(), drive);
    EXPECT_EQ(m.Dir1.Path(), "C:\\Games") << drive;
    EXPECT_EQ(m.lstdata.entries(), Names({"a.txt"})) << drive;
  }
  EXPECT_TRUE(h.svc.messages.shown.empty());
  // The folder list still works while such a drive is shown.
  m.Dir1.setPath("D:\\Sub");
  EXPECT_EQ(m.lstdata.entries(), Names({"s.txt"}));
}

TEST_F(Navigation, FixedDiskMovesToItsRootAndBothListsFollowInBothModes) {
  auto& m = h.main();
  m.drvList.Pick("e: [/media/cdrom]");
  m.drvList.Pick("d: [/data]");
  EXPECT_EQ(m.Dir1.Path(), "D:\\");
  EXPECT_EQ(m.lstdata.entries(), Names({"d.txt"}));
  EXPECT_EQ(m.filData.entries(), Names({"d.txt"}));
  EXPECT_EQ(m.filData.Pattern(), "*.txt");
  m.Check1.UserClick();
  m.Dir1.setPath("D:\\Sub");
  EXPECT_EQ(m.filData.entries(), Names({"s.txt"}));
  EXPECT_EQ(m.lstdata.entries(), Names({"s.txt"}));  // hidden, follows too
  // Picking the fixed disk again opens its root, although a folder of it is shown.
  m.drvList.Pick("e: [/media/cdrom]");
  m.drvList.Pick("d: [/data]");
  EXPECT_EQ(m.Dir1.Path(), "D:\\");
  EXPECT_EQ(m.List1.entries(), Names({"chosen.unr"}));
}

TEST_F(Navigation, EmptyMatchGivesEmptyListsWithoutAMessage) {
  auto& m = h.main();
  m.lblExt.setCaption("*.zip");
  m.Dir1.setPath("D:\\");
  EXPECT_EQ(m.lstdata.ListCount(), 0);
  EXPECT_EQ(m.filData.ListCount(), 0);
  EXPECT_TRUE(h.svc.messages.shown.empty());
}

TEST_F(Navigation, FolderChangeReadsEachListOnceAndNotTheChosenList) {
  auto& m = h.main();
  const int before = m.lstdata.refreshes;
  m.Dir1.setPath("D:\\");
  // Path then Pattern, each a refresh, exactly as the handler writes them.
  EXPECT_EQ(m.lstdata.refreshes - before, 2);
  EXPECT_EQ(m.List1.entries(), Names({"chosen.unr"}));
}

}  // namespace
}  // namespace corvane::testing
