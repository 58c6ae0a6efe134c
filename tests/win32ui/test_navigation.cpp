// SPDX-License-Identifier: MIT
// The drive list and the folder list as a user works them: a drive picked with the
// keyboard, folders opened by double-click and by Enter.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "harness.h"
#include "paths/native_path.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/program_windows.h"
#include "win32ui/text.h"
#include "win32ui/win32_folder_list.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

int RowNamed(const Win32FolderList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.rows().size(); ++i) {
    if (list.rows()[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string EntryText(HWND combo, int row) {
  wchar_t text[300] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

}  // namespace

TEST(Navigation, FoldersOpenByDoubleClickAndByEnter) {
  TempFolder folder;
  folder.AddFolder("Maps");
  folder.AddFolder("Music");
  folder.AddFile("Maps\\x.unr");
  uitest::Toolkit toolkit;
  toolkit.windows.CreateMain();
  FrmMainWindow& main = *toolkit.windows.main();
  ShowWindow(main.hwnd(), SW_SHOW);
  auto& dir = dynamic_cast<Win32FolderList&>(main.designed().control("Dir1"));
  int changes = 0;
  dir.Change = [&] { ++changes; };
  dir.setPath(folder.path());
  EXPECT_EQ(changes, 1);
  const std::string canonical = paths::CanonicalFolder(folder.path());
  EXPECT_EQ(dir.Path(), canonical);
  // Ancestors, the folder, its subfolders; the folder itself is the current row.
  ASSERT_GE(dir.rows().size(), 3u);
  EXPECT_EQ(dir.rows()[static_cast<std::size_t>(dir.HighlightedRow())].path, canonical);
  EXPECT_EQ(dir.rows().back().name, "Music");
  // Writing the folder shown raises no Change.
  dir.setPath(folder.path());
  EXPECT_EQ(changes, 1);

  const HWND box = dir.hwnd();
  uitest::DoubleClickAt(box, uitest::ListBoxRow(box, RowNamed(dir, "Maps")));
  EXPECT_EQ(dir.Path(), canonical + "\\Maps");
  EXPECT_EQ(changes, 2);
  // Enter opens the row the user's keys moved to: the parent's, one up.
  const int parent = dir.HighlightedRow() - 1;
  uitest::PressKey(box, VK_UP);
  ASSERT_EQ(dir.HighlightedRow(), parent);
  uitest::PressKey(box, VK_RETURN);
  EXPECT_EQ(dir.Path(), canonical);
  EXPECT_EQ(changes, 3);
  // A folder that cannot be opened leaves the list as it was.
  EXPECT_THROW(dir.setPath(folder / "gone"), Failure);
  EXPECT_EQ(dir.Path(), canonical);
}

TEST(Navigation, APickOfAnotherDriveIsAChange) {
  uitest::Toolkit toolkit;
  ASSERT_GE(toolkit.drives.drives().size(), 2u) << "Wine gives c: and z:";
  toolkit.windows.CreateMain();
  FrmMainWindow& main = *toolkit.windows.main();
  ShowWindow(main.hwnd(), SW_SHOW);
  DriveList& drives = main.controls().drvList;
  std::vector<std::string> changes;
  drives.Change = [&] { changes.push_back(drives.Drive()); };
  const HWND combo = main.designed().hwnd("drvList");
  const int shown = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  // The entry shown, whose first character is the drive's letter.
  EXPECT_EQ(drives.Drive(), EntryText(combo, shown));
  EXPECT_EQ(drives.Drive().front(),
            toolkit.drives.drives()[static_cast<std::size_t>(shown)].letter);
  const int other = shown == 0 ? 1 : 0;
  uitest::PressKey(combo, other > shown ? VK_DOWN : VK_UP);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], EntryText(combo, other));
  EXPECT_EQ(changes[0].front(), toolkit.drives.drives()[static_cast<std::size_t>(other)].letter);
  // The drive's text opens its root in the folder list.
  main.controls().Dir1.setPath(drives.Drive());
  EXPECT_EQ(main.controls().Dir1.Path(),
            toolkit.drives.drives()[static_cast<std::size_t>(other)].root);
}

// The test command gives drive C: a volume label before Wine starts (Wine reads a
// drive's label from the file .windows-label at its root when its device service
// starts) and names it in CORVANE_DRIVE_C_LABEL.
TEST(Navigation, DriveEntriesShowTheVolumeLabelWhereThereIsOne) {
  const char* given = std::getenv("CORVANE_DRIVE_C_LABEL");
  if (!given || !*given) GTEST_SKIP() << "CORVANE_DRIVE_C_LABEL names no label of drive C:";
  const std::string label = given;
  uitest::Toolkit toolkit;
  toolkit.windows.CreateMain();
  const HWND box = toolkit.windows.main()->designed().hwnd("drvList");
  std::vector<std::string> entries;
  const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) entries.push_back(EntryText(box, i));
  const auto holds = [&](const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  };
  EXPECT_TRUE(holds("c: [" + label + "]")) << ::testing::PrintToString(entries);
  // Wine's z: (the Linux root) has no label: its root shows.
  EXPECT_TRUE(holds("z: [Z:\\]")) << ::testing::PrintToString(entries);
  // Such an entry opens its drive's root.
  EXPECT_EQ(toolkit.drives.NativeFolder("c: [" + label + "]"), "C:\\");
}
