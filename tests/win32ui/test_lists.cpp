// SPDX-License-Identifier: MIT
// The file lists and the chosen list as virtual list views over real folders: what
// they show, selection read back through Selected(i), and the keys of the key table.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "harness.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/program_windows.h"
#include "win32ui/text.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

std::string RowText(HWND view, int row) {
  wchar_t text[300] = {};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = 300;
  SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return Utf8(text);
}

std::vector<int> SelectedRows(const ListEntries& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

struct MainWindow : uitest::Toolkit {
  MainWindow() {
    windows.CreateMain();
    ShowWindow(main().hwnd(), SW_SHOW);
  }
  FrmMainWindow& main() { return *windows.main(); }
  MainControls& c() { return main().controls(); }
  HWND hwnd(const char* name) { return main().designed().hwnd(name); }
};

}  // namespace

// What the list does through its interface is the contract (tests/contract/); here,
// what the view shows of this system's folders: hidden files left out, names outside
// ASCII.
TEST(FileLists, ShowTheFilesOfAFolderThatMatchThePatternInNaturalOrder) {
  TempFolder folder;
  for (const char* name : {"map10.unr", "Map2.unr", "readme.txt", "b.UNR", "Ünïcode.unr"}) {
    folder.AddFile(name);
  }
  folder.AddFile("hidden.unr", "", FILE_ATTRIBUTE_HIDDEN);
  folder.AddFolder("Sub.unr");
  MainWindow w;
  w.c().lstdata.setPath(folder.path());
  w.c().lstdata.setPattern("*.unr");
  const std::vector<std::string> expected{"b.UNR", "Map2.unr", "map10.unr", "Ünïcode.unr"};
  ASSERT_EQ(w.c().lstdata.ListCount(), 4);
  EXPECT_EQ(ListView_GetItemCount(w.hwnd("lstdata")), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RowText(w.hwnd("lstdata"), i), expected[static_cast<std::size_t>(i)]);
  }
}

TEST(FileLists, SelectionIsReadBackThroughSelected) {
  TempFolder folder;
  for (int i = 0; i < 30; ++i) folder.AddFile("f" + std::to_string(100 + i) + ".txt");
  MainWindow w;
  w.c().filData.setPath(folder.path());
  ShowWindow(w.hwnd("filData"), SW_SHOW);
  const HWND view = w.hwnd("filData");
  uitest::ClickAt(view, uitest::ListViewRow(view, 3));
  uitest::ClickAt(view, uitest::ListViewRow(view, 5), MK_CONTROL);
  uitest::ClickAt(view, uitest::ListViewRow(view, 10), MK_CONTROL);
  uitest::ClickAt(view, uitest::ListViewRow(view, 14), MK_SHIFT);
  // Shift alone selects from the last clicked row to this one, and nothing else.
  EXPECT_EQ(SelectedRows(w.c().filData), (std::vector<int>{10, 11, 12, 13, 14}));
  uitest::ClickAt(view, uitest::ListViewRow(view, 5), MK_CONTROL);
  uitest::ClickAt(view, uitest::ListViewRow(view, 12), MK_CONTROL);
  EXPECT_EQ(SelectedRows(w.c().filData), (std::vector<int>{5, 10, 11, 13, 14}));
  uitest::PressKey(view, 'A', true);  // Ctrl+A
  EXPECT_EQ(SelectedRows(w.c().filData).size(), 30u);
  uitest::ClickAt(view, uitest::ListViewRow(view, 7));
  EXPECT_EQ(SelectedRows(w.c().filData), (std::vector<int>{7}));

  // The single list takes one entry at a time, and no Ctrl+A.
  w.c().lstdata.setPath(folder.path());
  const HWND single = w.hwnd("lstdata");
  uitest::ClickAt(single, uitest::ListViewRow(single, 2));
  uitest::ClickAt(single, uitest::ListViewRow(single, 4), MK_CONTROL);
  uitest::PressKey(single, 'A', true);
  EXPECT_EQ(SelectedRows(w.c().lstdata), (std::vector<int>{4}));
  EXPECT_EQ(w.c().lstdata.FileName(), "f104.txt");
}

namespace {

// A press on one row, the mouse moved with the left button held over more rows, the
// release on the last: the messages a mouse sends.
void Sweep(HWND view, const std::vector<int>& rows, WPARAM keys = 0) {
  const auto at = [&](int row) {
    const POINT point = uitest::ListViewRow(view, row);
    return MAKELPARAM(point.x, point.y);
  };
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON | keys, at(rows.front()));
  for (int row : rows) PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON | keys, at(row));
  PostMessageW(view, WM_LBUTTONUP, keys, at(rows.back()));
  uitest::Pump();
}

}  // namespace

TEST(FileLists, SweepingWithTheButtonHeldSelectsTheRowsSwept) {
  TempFolder folder;
  for (int i = 0; i < 40; ++i) folder.AddFile("f" + std::to_string(100 + i) + ".txt");
  MainWindow w;
  w.c().filData.setPath(folder.path());
  ShowWindow(w.hwnd("filData"), SW_SHOW);
  const HWND view = w.hwnd("filData");
  struct Step {
    const char* what;
    std::vector<int> rows;
    WPARAM keys;
    std::vector<int> selected;
  };
  const Step steps[] = {
      {"down", {1, 2, 3, 4, 5}, 0, {1, 2, 3, 4, 5}},
      {"up, a new selection", {6, 5, 3}, 0, {3, 4, 5, 6}},
      {"out and back", {2, 5, 7, 6, 4}, 0, {2, 3, 4}},
      {"Ctrl adds a range", {10, 11, 12}, MK_CONTROL, {2, 3, 4, 10, 11, 12}},
      {"Ctrl from a selected row takes one out", {3, 4}, MK_CONTROL, {2, 10, 11, 12}},
      {"Shift from the last press", {6, 7, 8}, MK_SHIFT, {3, 4, 5, 6, 7, 8}},
      {"Ctrl+Shift adds",
       {9, 12, 14},
       MK_CONTROL | MK_SHIFT,
       {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"a press without moving", {20}, 0, {20}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Sweep(view, step.rows, step.keys);
    EXPECT_EQ(SelectedRows(w.c().filData), step.selected);
    // The view paints the same selection, with the focus on the row released on.
    EXPECT_EQ(ListView_GetSelectedCount(view), step.selected.size());
    EXPECT_EQ(ListView_GetNextItem(view, -1, LVNI_FOCUSED), step.rows.back());
  }

  // Dragged below the view, the list scrolls on and the sweep goes with it.
  ListView_EnsureVisible(view, 0, FALSE);
  const int shown = ListView_GetCountPerPage(view);
  RECT client;
  GetClientRect(view, &client);
  const POINT first = uitest::ListViewRow(view, 0);
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
  for (int i = 0; i < shown + 5; ++i) {
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.x, client.bottom + 10));
  }
  PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(first.x, client.bottom + 10));
  uitest::Pump();
  const std::vector<int> swept = SelectedRows(w.c().filData);
  ASSERT_GT(static_cast<int>(swept.size()), shown);
  EXPECT_EQ(swept.front(), 0);
  EXPECT_EQ(swept.back(), static_cast<int>(swept.size()) - 1);
  EXPECT_GT(ListView_GetTopIndex(view), 0);

  // The single list keeps one row: a sweep there selects where it was released.
  w.c().lstdata.setPath(folder.path());
  const HWND single = w.hwnd("lstdata");
  Sweep(single, {2, 3, 4});
  EXPECT_EQ(SelectedRows(w.c().lstdata).size(), 1u);
}

// Making 100,000 files one by one through the system takes minutes under Wine: the
// test command makes them beforehand and names the folder in CORVANE_BIG_FOLDER.
TEST(FileLists, HoldAHundredThousandNames) {
  TempFolder made;
  std::string folder;
  if (const char* given = std::getenv("CORVANE_BIG_FOLDER")) {
    folder = given;
  } else {
    folder = made.path();
    for (int i = 0; i < 100000; ++i) made.AddFile("n" + std::to_string(i) + ".unr");
  }
  MainWindow w;
  ShowWindow(w.hwnd("filData"), SW_SHOW);
  w.c().Dir1.setPath(folder);
  for (FileList* list : BothFileLists(w.c())) list->setPath(folder);
  const std::uint64_t reads = w.lister->reads();
  uitest::Pump();
  for (FileList* list : BothFileLists(w.c())) {
    ASSERT_EQ(list->ListCount(), 100000);
    EXPECT_EQ(list->List(0), "n0.unr");
    EXPECT_EQ(list->List(99999), "n99999.unr");
  }
  EXPECT_EQ(w.lister->reads(), reads);  // one read served the folder list and both lists
  const HWND view = w.hwnd("filData");
  EXPECT_EQ(ListView_GetItemCount(view), 100000);
  EXPECT_EQ(RowText(view, 99999), "n99999.unr");
  uitest::ClickAt(view, uitest::ListViewRow(view, 99990));
  uitest::ClickAt(view, uitest::ListViewRow(view, 99999), MK_SHIFT);
  EXPECT_EQ(SelectedRows(w.c().filData).size(), 10u);
  EXPECT_TRUE(w.c().filData.Selected(99995));
  uitest::PressKey(view, 'A', true);
  EXPECT_EQ(SelectedRows(w.c().filData).size(), 100000u);
}

// The list box keeps the selection and the current row across removals (the
// contract); the view paints the same, and a Shift+click extends from that row.
TEST(ChosenList, ViewShowsSelectionAndCurrentRowAcrossRemovals) {
  MainWindow w;
  ShowWindow(w.hwnd("List1"), SW_SHOW);
  ListBox& list = w.c().List1;
  for (int i = 0; i < 10; ++i) list.AddItem("name" + std::to_string(i));
  uitest::Pump();
  const HWND view = w.hwnd("List1");
  EXPECT_EQ(ListView_GetItemCount(view), 10);
  uitest::ClickAt(view, uitest::ListViewRow(view, 2));
  uitest::ClickAt(view, uitest::ListViewRow(view, 6), MK_CONTROL);
  uitest::ClickAt(view, uitest::ListViewRow(view, 8), MK_CONTROL);
  list.RemoveItems({0, 6, 7});
  EXPECT_EQ(ListView_GetItemCount(view), 7);
  EXPECT_EQ(RowText(view, 1), "name2");
  EXPECT_EQ(RowText(view, 5), "name8");
  EXPECT_EQ(ListView_GetSelectedCount(view), 2u);
  EXPECT_EQ(ListView_GetItemState(view, 1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(ListView_GetItemState(view, 5, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(ListView_GetNextItem(view, -1, LVNI_FOCUSED), 5);
  uitest::ClickAt(view, uitest::ListViewRow(view, 3), MK_SHIFT);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{3, 4, 5}));
  list.Clear();
  EXPECT_EQ(ListView_GetItemCount(view), 0);
}

TEST(ChosenList, RemovalKeepsTheFirstRowShownWhereItCan) {
  MainWindow w;
  ShowWindow(w.hwnd("List1"), SW_SHOW);
  ListBox& list = w.c().List1;
  for (int i = 0; i < 300; ++i) list.AddItem("name" + std::to_string(i));
  uitest::Pump();
  const HWND view = w.hwnd("List1");
  RECT row;
  ListView_GetItemRect(view, 0, &row, LVIR_BOUNDS);
  ListView_Scroll(view, 0, 100 * (row.bottom - row.top));
  ASSERT_EQ(ListView_GetTopIndex(view), 100);
  list.RemoveItems({0, 1, 2, 150});  // three above the first row shown
  EXPECT_EQ(ListView_GetTopIndex(view), 97);
  EXPECT_EQ(RowText(view, 97), "name100");
}

TEST(ChosenList, DeleteActsAsTheRemoveButtonWhileItShows) {
  MainWindow w;
  ShowWindow(w.hwnd("List1"), SW_SHOW);
  int removes = 0;
  w.c().KewlButtons5.Click = [&] { ++removes; };
  w.c().List1.AddItem("a");
  uitest::Pump();
  uitest::PressKey(w.hwnd("List1"), VK_DELETE);
  EXPECT_EQ(removes, 0);  // "<" hidden: nothing
  w.c().KewlButtons5.setVisible(true);
  uitest::PressKey(w.hwnd("List1"), VK_DELETE);
  EXPECT_EQ(removes, 1);
}
