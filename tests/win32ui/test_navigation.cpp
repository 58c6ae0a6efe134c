// SPDX-License-Identifier: MIT
// The drive list and the folder list as a user works them: a drive picked with the
// keyboard, folders opened by double-click and by Enter.
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "harness.h"
#include "platform/native_path.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/program_windows.h"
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
  const std::string canonical = platform::CanonicalFolder(folder.path());
  EXPECT_EQ(dir.Path(), canonical);
  // Ancestors, the folder, its subfolders; the folder itself is the current row.
  ASSERT_GE(dir.rows().size(), 3u);
  EXPECT_EQ(dir.rows()[static_cast<std::size_t>(dir.CurrentRow())].path, canonical);
  EXPECT_EQ(dir.rows().back().name, "Music");
  // Writing the folder shown raises no Change.
  dir.setPath(folder.path());
  EXPECT_EQ(changes, 1);

  const HWND box = dir.hwnd();
  uitest::DoubleClickAt(box, uitest::ListBoxRow(box, RowNamed(dir, "Maps")));
  EXPECT_EQ(dir.Path(), canonical + "\\Maps");
  EXPECT_EQ(changes, 2);
  // Enter on the parent's row opens it.
  const int parent = dir.CurrentRow() - 1;
  SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(parent), 0);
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
  EXPECT_EQ(drives.Drive(), toolkit.drives.drives()[static_cast<std::size_t>(shown)].text());
  const int other = shown == 0 ? 1 : 0;
  uitest::PressKey(combo, other > shown ? VK_DOWN : VK_UP);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], toolkit.drives.drives()[static_cast<std::size_t>(other)].text());
  // The drive's text opens its root in the folder list.
  main.controls().Dir1.setPath(drives.Drive());
  EXPECT_EQ(main.controls().Dir1.Path(),
            toolkit.drives.drives()[static_cast<std::size_t>(other)].root);
}
