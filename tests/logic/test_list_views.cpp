// SPDX-License-Identifier: MIT
// The views behind the lists, which both toolkits draw and the test model runs: their
// rules checked once, over the model's folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/failure.h"
#include "logic/harness.h"
#include "model/model_fs.h"
#include "views/file_list_view.h"
#include "views/folder_list_view.h"
#include "views/list_box_view.h"

namespace corvane::testing {
namespace {

// Copies the text of every row, in order.
std::vector<std::string> Entries(const views::RowsView& view) {
  std::vector<std::string> names;
  for (int i = 0; i < view.ListCount(); ++i) names.emplace_back(view.List(i));
  return names;
}

// Indexes of the selected rows, in ascending order.
std::vector<int> SelectedRows(const views::RowsView& view) {
  std::vector<int> rows;
  for (int i = 0; i < view.ListCount(); ++i) {
    if (view.Selected(i)) rows.push_back(i);
  }
  return rows;
}

// Seven entries a..g, with b, d, e, g selected and e current.
views::ListBoxView SevenEntries() {
  views::ListBoxView list;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) list.AddItem(name);
  // Mark takes a first and a last row, here the same one.
  for (int row : {1, 3, 4, 6}) list.rows().Mark(row, row, true);
  list.rows().setCurrent(4);
  return list;
}

// Rows to remove, then the entries, the selected rows and the current row expected afterwards.
struct RemoveCase {
  const char* name;
  std::vector<int> removed;
  std::vector<std::string> entries;
  std::vector<int> selected;
  int current;
};

class ListBoxRemoves : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(ListBoxRemoves, TheRowsThatStayKeepTheirSelectionAndTheCurrentRow) {
  const RemoveCase& c = GetParam();
  views::ListBoxView list = SevenEntries();
  list.RemoveItems(c.removed);
  EXPECT_EQ(Entries(list), c.entries);
  EXPECT_EQ(SelectedRows(list), c.selected);
  EXPECT_EQ(list.rows().current(), c.current);
  // The row states must stay as many as the entries.
  EXPECT_EQ(list.rows().count(), list.ListCount());
}

// Removing row 1 shifts the selections 3, 4 and 6 to 2, 3 and 5, and the current row 4 to 3. When
// the current row goes, the next remaining row takes over: f, now at 4. With no row after, the
// last one before it takes over: d at 3. Removing all rows leaves the current row at -1.
INSTANTIATE_TEST_SUITE_P(
    Table, ListBoxRemoves,
    ::testing::Values(
        RemoveCase{"OneAboveTheCurrent", {1}, Names({"a", "c", "d", "e", "f", "g"}), {2, 3, 5}, 3},
        RemoveCase{"OneRun", {1, 2, 3}, Names({"a", "e", "f", "g"}), {1, 3}, 1},
        RemoveCase{"Scattered", {0, 2, 5}, Names({"b", "d", "e", "g"}), {0, 1, 2, 3}, 2},
        RemoveCase{
            "TheCurrentRowPassesToTheNext", {4, 6}, Names({"a", "b", "c", "d", "f"}), {1, 3}, 4},
        RemoveCase{
            "TheCurrentRunPassesToTheNext", {3, 4, 5}, Names({"a", "b", "c", "g"}), {1, 3}, 3},
        RemoveCase{"TheCurrentTailPassesBack", {4, 5, 6}, Names({"a", "b", "c", "d"}), {1, 3}, 3},
        RemoveCase{"Nothing", {}, Names({"a", "b", "c", "d", "e", "f", "g"}), {1, 3, 4, 6}, 4},
        RemoveCase{"All", {0, 1, 2, 3, 4, 5, 6}, {}, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking the focus sets row 0 current only when no row is, and never changes the selection. An
// empty list keeps -1.
TEST(RowState, TakingTheFocusMakesTheFirstRowCurrentOnlyWhenNoneIs) {
  views::ListBoxView list = SevenEntries();
  list.rows().TakeFocus();
  EXPECT_EQ(list.rows().current(), 4);  // kept
  list.rows().setCurrent(-1);
  list.rows().TakeFocus();
  EXPECT_EQ(list.rows().current(), 0);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3, 4, 6}));  // the selection stays
  views::ListBoxView empty;
  empty.rows().TakeFocus();
  EXPECT_EQ(empty.rows().current(), -1);
}

TEST(ListBoxView, AWrongIndexIsRefusedBeforeAnythingChanges) {
  for (const std::vector<int>& removed :
       std::vector<std::vector<int>>{{7}, {-1}, {1, 7}, {3, 1}, {2, 2}}) {
    views::ListBoxView list = SevenEntries();
    try {
      list.RemoveItems(removed);
      ADD_FAILURE() << "no failure for " << ::testing::PrintToString(removed);
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Invalid procedure call or argument");
    }
    EXPECT_EQ(list.ListCount(), 7);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(list.rows().current(), 4);
  }
  views::ListBoxView list = SevenEntries();
  EXPECT_THROW(list.RemoveItem(7), Failure);
  // After Clear no row is current, and any index is out of range.
  list.Clear();
  EXPECT_THROW(list.RemoveItem(0), Failure);
  EXPECT_EQ(list.rows().current(), -1);
}

// The model's list box is the same view: its RemoveItem checks the index too.
TEST(ListBoxView, TheModelChecksTheIndexAsTheToolkitsDo) {
  model::ModelListBox list(true);
  list.AddItem("a");
  EXPECT_THROW(list.RemoveItem(1), Failure);
  EXPECT_THROW(list.RemoveItem(-1), Failure);
  EXPECT_EQ(list.entries(), Names({"a"}));
}

class ListViews : public ::testing::Test {
 protected:
  ListViews() {
    // The files are added unsorted, so the listings show that they sort the names.
    fs.AddFiles("C:\\Maps", Names({"b.unr", "a.unr", "notes.txt"}));
    fs.AddFolder("C:\\Maps\\Old");
    fs.AddFolder("C:\\Maps\\New");
  }
  model::ModelFs fs;
};

TEST_F(ListViews, AFileListThatCannotListKeepsItsEntriesFolderAndPattern) {
  views::FileListView list(fs);
  // The path is stored in canonical form, "C:\Maps" without the trailing backslash, and the
  // listing holds the two .unr files in sorted order.
  list.setPath("c:\\Maps\\");
  list.setPattern("*.unr");
  EXPECT_EQ(list.Path(), "C:\\Maps");
  EXPECT_EQ(Entries(list), Names({"a.unr", "b.unr"}));
  list.rows().Mark(1, 1, true);
  list.rows().setCurrent(1);
  EXPECT_EQ(list.FileName(), "b.unr");

  // Failing to open a missing folder, and failing to re-list after the folder is removed, leave
  // path, pattern, entries, selection and FileName as they were.
  EXPECT_THROW(list.setPath("C:\\Gone"), Failure);
  fs.RemoveFolder("C:\\Maps");
  EXPECT_THROW(list.setPattern("*.*"), Failure);
  EXPECT_EQ(list.Path(), "C:\\Maps");
  EXPECT_EQ(list.Pattern(), "*.unr");
  EXPECT_EQ(Entries(list), Names({"a.unr", "b.unr"}));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1}));
  EXPECT_EQ(list.FileName(), "b.unr");
}

TEST_F(ListViews, ANewListingStartsWithoutSelectionOrCurrentEntry) {
  views::FileListView list(fs);
  fs.currentFolder = "C:\\Maps";
  // Start lists the file system's current folder.
  list.Start();
  list.rows().MarkAll(true);
  list.rows().setCurrent(0);
  // A new pattern lists afresh, with nothing selected and no current row, so FileName is empty.
  list.setPattern("*.txt");
  EXPECT_EQ(Entries(list), Names({"notes.txt"}));
  EXPECT_TRUE(SelectedRows(list).empty());
  EXPECT_EQ(list.FileName(), "");
  // An unreadable start leaves the list empty, standing in that folder.
  views::FileListView gone(fs);
  fs.currentFolder = "C:\\Gone";
  // A start in a missing folder does not throw. The path is set to that folder and the list stays
  // empty.
  gone.Start();
  EXPECT_EQ(gone.Path(), "C:\\Gone");
  EXPECT_EQ(gone.ListCount(), 0);
}

TEST_F(ListViews, AFolderListShowsTheAncestorsTheFolderAndItsSubfolders) {
  views::FolderListView list(fs);
  // Open returns true when the folder changes, and false for the same folder written another way.
  EXPECT_TRUE(list.Open("c:\\Maps"));
  EXPECT_FALSE(list.Open("C:\\Maps\\"));
  EXPECT_EQ(list.Path(), "C:\\Maps");
  // Rows are the root, each ancestor and the folder, all open, then the subfolders sorted and
  // closed, each with its depth. folderRow is the folder's own row.
  const std::vector<paths::FolderTreeEntry> rows{{"C:\\", "C:\\", 0, true},
                                                 {"C:\\Maps", "Maps", 1, true},
                                                 {"C:\\Maps\\New", "New", 2, false},
                                                 {"C:\\Maps\\Old", "Old", 2, false}};
  EXPECT_EQ(list.rows(), rows);
  EXPECT_EQ(list.folderRow(), 1);

  // A missing folder fails with "Path not found" and leaves rows and path unchanged.
  try {
    list.Open("C:\\Gone");
    ADD_FAILURE() << "opened a missing folder";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Path not found");
  }
  EXPECT_EQ(list.rows(), rows);
  EXPECT_EQ(list.Path(), "C:\\Maps");
}

TEST_F(ListViews, TheUsersOpenOfAFolderGoneIsRefusedAndTheListStays) {
  views::FolderListView list(fs);
  fs.currentFolder = "C:\\Maps";
  list.Start();
  fs.RemoveFolder("C:\\Maps\\Old");
  const auto rows = list.rows();
  // A row whose folder has gone is refused. The folder's own row and an out-of-range row give
  // Same, and any other row gives Changed. Opening row 0 makes the root the folder.
  EXPECT_EQ(list.OpenRow(3), views::FolderListView::UserOpen::Refused);
  EXPECT_EQ(list.rows(), rows);
  EXPECT_EQ(list.OpenRow(1), views::FolderListView::UserOpen::Same);
  EXPECT_EQ(list.OpenRow(9), views::FolderListView::UserOpen::Same);
  EXPECT_EQ(list.OpenRow(2), views::FolderListView::UserOpen::Changed);
  EXPECT_EQ(list.Path(), "C:\\Maps\\New");
  EXPECT_EQ(list.OpenRow(0), views::FolderListView::UserOpen::Changed);
  EXPECT_EQ(list.Path(), "C:\\");
  EXPECT_EQ(list.folderRow(), 0);
}

// Enter opens the row the user's keys stand on, which the view keeps: the folder's
// own row after every open, wherever the user left it before.
TEST_F(ListViews, TheCaretStartsOnTheFolderAndFollowsTheUser) {
  views::FolderListView list(fs);
  // No row is the caret before the first open. Afterwards it moves to the folder's row.
  EXPECT_EQ(list.caretRow(), -1);
  list.Open("C:\\Maps");
  EXPECT_EQ(list.caretRow(), 1);
  list.setCaretRow(3);
  EXPECT_EQ(list.caretRow(), 3);
  EXPECT_EQ(list.folderRow(), 1);
  // With four rows, setting row 4 clears the caret to -1.
  list.setCaretRow(4);
  EXPECT_EQ(list.caretRow(), -1);
  list.setCaretRow(2);
  EXPECT_EQ(list.OpenRow(list.caretRow()), views::FolderListView::UserOpen::Changed);
  EXPECT_EQ(list.Path(), "C:\\Maps\\New");
  EXPECT_EQ(list.caretRow(), list.folderRow());
}

// What follows the user's open, in every toolkit: a beep for a folder refused, Change
// for another folder, nothing for the folder shown; each after the busy time.
TEST_F(ListViews, TheUsersOpenBeepsOrRaisesChangeAfterTheBusyTime) {
  // Busy counts its live instances. A static is needed because a local struct cannot capture, and
  // it lets the callbacks tell whether they ran during the busy time.
  static int busyNow = 0;
  struct Busy {
    Busy() { ++busyNow; }
    ~Busy() { --busyNow; }
  };
  views::FolderListView list(fs);
  list.Open("C:\\Maps");
  fs.RemoveFolder("C:\\Maps\\Old");
  std::vector<std::string> heard;
  const auto open = [&](int row) {
    // OpenByUser creates a Busy around the open and calls the first callback for a refused row and
    // the second for a changed folder.
    list.OpenByUser<Busy>(
        row, [&] { heard.push_back(busyNow ? "busy beep" : "beep"); },
        [&] { heard.push_back(busyNow ? "busy change" : "change"); });
  };
  open(3);
  open(1);
  open(2);
  // No "busy" prefix means both callbacks ran after the Busy ended. The folder's own row added
  // nothing.
  EXPECT_EQ(heard, Names({"beep", "change"}));
  EXPECT_EQ(list.Path(), "C:\\Maps\\New");
}

}  // namespace
}  // namespace corvane::testing
