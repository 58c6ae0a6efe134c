// SPDX-License-Identifier: MIT
#include "contract/contract.h"

#include <array>
#include <exception>

#include "controls/failure.h"

namespace corvane::contract {

namespace {

// RefusesWith compares these descriptions exactly, so a refusal worded in any other way fails the
// row.
constexpr std::string_view kBadIndex = "Invalid procedure call or argument";
constexpr std::string_view kBadValue = "Invalid property value";

// Line breaks and tabs shown as escapes, so that a report shows where they differ.
std::string Quoted(std::string_view text) {
  // Only CR, LF and tab are escaped. Quotes and backslashes inside the text pass through
  // unchanged, so "a\tb" is shown as "a\tb" in quotes instead of with a real tab.
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '\r':
        quoted += "\\r";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}

template <class T, class Show>
std::string Listed(const std::vector<T>& values, Show show) {
  // The result is "{1, 2}" for two values and "{}" for none.
  std::string text = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += show(values[i]);
  }
  return text + "}";
}

std::string Shown(const std::vector<std::string>& values) {
  // Each string is quoted, so an empty entry shows as "" and cannot vanish from the list.
  return Listed(values, [](const std::string& v) { return Quoted(v); });
}

std::string Shown(const std::vector<int>& values) {
  return Listed(values, [](int v) { return std::to_string(v); });
}

std::vector<std::string> Entries(const ListNames& list) {
  std::vector<std::string> entries;
  // Entries reads List(i) for every index from 0 up to ListCount(), in display order.
  for (int i = 0; i < list.ListCount(); ++i) entries.emplace_back(list.List(i));
  return entries;
}

std::vector<int> SelectedRows(const ListEntries& list) {
  std::vector<int> rows;
  // SelectedRows collects the indices whose Selected is true, in ascending order.
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps its count, so text shorter than prefix compares unequal instead of throwing.
  return text.substr(0, prefix.size()) == prefix;
}

// --- list box ------------------------------------------------------------------

const std::vector<std::string> kSeven{"a", "b", "c", "d", "e", "f", "g"};

void Fill(ListBox& list, const std::vector<std::string>& names) {
  // Entries are appended one by one, so names[i] ends up at index i of a list that started empty.
  for (const std::string& name : names) list.AddItem(name);
}

void AddItemAppendsInOrder(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  list.AddItem("0");
  // AddItem checks nothing about its input: "0", a repeated "a" and an empty name are all appended
  // at the end.
  list.AddItem("a");  // a duplicate stays
  list.AddItem("");
  check.Equal(Entries(list), {"a", "b", "c", "d", "e", "f", "g", "0", "a", ""}, "entries");
  // Entries that are only added start out unselected.
  check.Equal(SelectedRows(list), {}, "selected rows");
}

void RemoveItemMovesLaterEntriesUp(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  // b (1) and e (4) are selected before any removal.
  d.UserSelects({1, 4});
  // Removing c moves every later entry up one place. b stays at 1, and e moves from 4 to 3.
  list.RemoveItem(2);
  check.Equal(Entries(list), {"a", "b", "d", "e", "f", "g"}, "entries after RemoveItem(2)");
  check.Equal(SelectedRows(list), {1, 3}, "selected rows after RemoveItem(2)");
  // Removing g, the last entry, and then a, the first, leaves b d e f. Their selections move to 0
  // and 2.
  list.RemoveItem(5);
  list.RemoveItem(0);
  check.Equal(Entries(list), {"b", "d", "e", "f"}, "entries after removing the last, the first");
  check.Equal(SelectedRows(list), {0, 2}, "selected rows after removing the last, the first");
}

void RemoveItemRefusesAnIndexOutOfRange(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // Even index 0 is out of range while the list is empty.
  check.RefusesWith([&] { list.RemoveItem(0); }, kBadIndex, "RemoveItem(0) of an empty list");
  Fill(list, kSeven);
  d.UserSelects({3});
  // 7 equals the count, -1 is negative and 100 is far beyond the end. Each must be refused with
  // the index description and leave the list as it was.
  for (int index : {7, -1, 100}) {
    const std::string what = "RemoveItem(" + std::to_string(index) + ")";
    check.RefusesWith([&] { list.RemoveItem(index); }, kBadIndex, what);
  }
  check.Equal(Entries(list), kSeven, "entries after the refusals");
  check.Equal(SelectedRows(list), {3}, "selected rows after the refusals");
}

// RemoveItems over a..g with b, d, e and g selected.
void RemoveItemsCase(ListBoxDriver& d, Check& check, const std::vector<int>& removed,
                     const std::vector<std::string>& left, const std::vector<int>& selected) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  // b, d, e and g, at indices 1, 3, 4 and 6, are selected in every case below.
  d.UserSelects({1, 3, 4, 6});
  list.RemoveItems(removed);
  check.Equal(Entries(list), left, "entries after RemoveItems(" + Shown(removed) + ")");
  check.Equal(SelectedRows(list), selected,
              "selected rows after RemoveItems(" + Shown(removed) + ")");
}

void RemoveItemsScattered(ListBoxDriver& d, Check& check) {
  // Removing a, d and g leaves b c e f. Selected b moves to 0 and e to 2, while the selected d and
  // g go away.
  RemoveItemsCase(d, check, {0, 3, 6}, {"b", "c", "e", "f"}, {0, 2});
}
void RemoveItemsContiguous(ListBoxDriver& d, Check& check) {
  // Removing the run c d e leaves a b f g. Selected b stays at 1 and g moves from 6 to 3.
  RemoveItemsCase(d, check, {2, 3, 4}, {"a", "b", "f", "g"}, {1, 3});
}
void RemoveItemsOne(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {6}, {"a", "b", "c", "d", "e", "f"}, {1, 3, 4});
}
void RemoveItemsEvery(ListBoxDriver& d, Check& check) {
  // Removing every index leaves no entries and no selection.
  RemoveItemsCase(d, check, {0, 1, 2, 3, 4, 5, 6}, {}, {});
}
void RemoveItemsNone(ListBoxDriver& d, Check& check) {
  // An empty index list must change nothing.
  RemoveItemsCase(d, check, {}, kSeven, {1, 3, 4, 6});
}

void RemoveItemsRefusesBadIndicesWithoutChange(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  d.UserSelects({1, 4});
  // The refused sets are, in order: past the end, negative, descending, repeated, and out of
  // order. Each refusal must come before any entry is removed, which the check after each call
  // confirms.
  const std::vector<std::vector<int>> refused{{1, 7}, {-1, 2}, {3, 1}, {2, 2}, {0, 5, 4}};
  for (const std::vector<int>& indices : refused) {
    const std::string what = "RemoveItems(" + Shown(indices) + ")";
    check.RefusesWith([&] { list.RemoveItems(indices); }, kBadIndex, what);
    check.Equal(Entries(list), kSeven, "entries after " + what);
  }
  check.Equal(SelectedRows(list), {1, 4}, "selected rows after the refusals");
}

void RemovalKeepsTheCurrentRow(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"});
  // The last row clicked, 8, becomes the current row.
  d.UserSelects({2, 6, 8});
  check.Equal(d.CurrentRow(), 8, "current row after the clicks");
  // Indices 0, 6 and 7 all lie below 8, so n8 moves up three places to 5. The selections go from 2
  // to 1, from 6 to gone, and from 8 to 5.
  list.RemoveItems({0, 6, 7});
  check.Equal(d.CurrentRow(), 5, "current row after RemoveItems({0, 6, 7})");
  check.Equal(list.List(5), "n8", "the current row's entry");
  check.Equal(SelectedRows(list), {1, 5}, "selected rows");
  // The list is now n1 n2 n3 n4 n5 n8 n9. Removing n2 moves n8 to 4.
  list.RemoveItem(1);
  check.Equal(d.CurrentRow(), 4, "current row after RemoveItem(1)");
  // Removing n1 and n3 leaves n4 n5 n8 n9, with n8 at 2.
  list.RemoveItems({0, 1});
  check.Equal(d.CurrentRow(), 2, "current row after RemoveItems({0, 1}), a contiguous run");
}

void ClearEmptiesTheListAndItsSelection(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  d.UserSelects({0, 5});
  list.Clear();
  check.Equal(list.ListCount(), 0, "ListCount after Clear");
  // An entry added after Clear must not pick up a selection held from before the Clear.
  list.AddItem("z");
  check.Equal(Entries(list), {"z"}, "entries after Clear and AddItem");
  check.Expect(!list.Selected(0), "the entry added after Clear is not selected");
  list.Clear();
  // Clear on a list that is already empty must not throw; an escaping Failure would fail the row.
  list.Clear();  // an empty list clears too
  check.Equal(list.ListCount(), 0, "ListCount after a second Clear");
}

// Reads past either end of a list: an empty name, not selected.
void PastTheEnds(const ListEntries& list, Check& check) {
  const int count = list.ListCount();
  // The indices -1, count and count + 5 are read. Each must give an empty name and no selection,
  // not a Failure.
  for (int index : {-1, count, count + 5}) {
    const std::string at = "(" + std::to_string(index) + ")";
    check.Equal(list.List(index), "", "List" + at);
    check.Expect(!list.Selected(index), "Selected" + at + " is false");
  }
}

void ReadingPastTheEndGivesNothing(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // On an empty list the reads are at -1, 0 and 5.
  PastTheEnds(list, check);
  Fill(list, kSeven);
  // Entries 0 and 6 are selected, so the reads at -1 and 7 sit right beside selected rows.
  d.UserSelects({0, 6});
  PastTheEnds(list, check);
}

void VisibleReadsBackSetVisible(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // Each write differs from the one before, so a Visible that ignored writes would fail on at
  // least one of them.
  for (bool visible : {true, false, true}) {
    list.setVisible(visible);
    check.Expect(list.Visible() == visible, visible ? "shown" : "hidden");
  }
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<ListBoxDriver>, 13> kListBoxRows{{
    {"AddItemAppendsInOrder", AddItemAppendsInOrder},
    {"RemoveItemMovesLaterEntriesUp", RemoveItemMovesLaterEntriesUp},
    {"RemoveItemRefusesAnIndexOutOfRange", RemoveItemRefusesAnIndexOutOfRange},
    {"RemoveItemsScattered", RemoveItemsScattered},
    {"RemoveItemsContiguous", RemoveItemsContiguous},
    {"RemoveItemsOne", RemoveItemsOne},
    {"RemoveItemsEvery", RemoveItemsEvery},
    {"RemoveItemsNone", RemoveItemsNone},
    {"RemoveItemsRefusesBadIndicesWithoutChange", RemoveItemsRefusesBadIndicesWithoutChange},
    {"RemovalKeepsTheCurrentRow", RemovalKeepsTheCurrentRow},
    {"ClearEmptiesTheListAndItsSelection", ClearEmptiesTheListAndItsSelection},
    {"ReadingPastTheEndGivesNothing", ReadingPastTheEndGivesNothing},
    {"VisibleReadsBackSetVisible", VisibleReadsBackSetVisible},
}};

// --- file list ------------------------------------------------------------------

// The root holds four files and a folder whose name matches the pattern; "Other"
// holds two more.
struct FileFixture {
  // root is the folder the driver provides.
  std::string root;
  // other is empty until MakeFiles joins it under root.
  std::string other;
};

FileFixture MakeFiles(FileListDriver& d) {
  FileFixture f{d.Root(), {}};
  // The mixed case and the numbers in these names test how the entries are sorted and matched.
  d.AddFiles(f.root, {"map10.unr", "readme.txt", "Map2.unr", "b.UNR"});
  // The folder Sub.unr matches *.unr but must never be listed, since only files are.
  d.AddFolder(d.Join(f.root, "Sub.unr"));
  f.other = d.Join(f.root, "Other");
  d.AddFiles(f.other, {"y.txt", "x.unr"});
  return f;
}

void ShowsTheMatchingFilesInNaturalOrder(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPattern("*.*");
  list.setPath(f.root);
  check.Equal(list.Path(), f.root, "Path");
  // The order ignores case and compares digit runs as numbers. Map2 comes before map10 because 2 <
  // 10, although "map1" sorts before "map2" character by character.
  check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr", "readme.txt"}, "entries of *.*");
  list.setPattern("*.unr");
  check.Equal(list.Pattern(), "*.unr", "Pattern");
  // b.UNR matches *.unr, so matching ignores case. readme.txt drops out.
  check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr"}, "entries of *.unr");
  // A semicolon joins patterns, and a name that matches any of them is listed. Here m* takes in
  // Map2 and map10 in either case, and *.txt takes in readme.txt.
  list.setPattern("*.txt;m*");
  check.Equal(Entries(list), {"Map2.unr", "map10.unr", "readme.txt"}, "entries of *.txt;m*");
  list.setPattern("*.doc");
  check.Equal(Entries(list), {}, "entries of *.doc");
  // Changing the pattern must not move Path.
  check.Equal(list.Path(), f.root, "Path after the patterns");
}

void SetPathRefreshesUnderThePatternKept(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  list.setPattern("*.unr");
  // The pattern set in the root is kept. In Other it lets through x.unr but not y.txt.
  list.setPath(f.other);
  check.Equal(list.Path(), f.other, "Path");
  check.Equal(list.Pattern(), "*.unr", "Pattern");
  check.Equal(Entries(list), {"x.unr"}, "entries");
  list.setPath(f.root);
  check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr"}, "entries back in the root");
}

void AFolderThatCannotBeReadLeavesTheEntries(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  list.setPattern("*.unr");
  d.UserSelects({1});
  // The first path is a missing subfolder; the second names a drive root, not a subfolder of root.
  // Refuses takes no description, so any Failure is accepted.
  for (const std::string& path : {d.Join(f.root, "missing"), std::string("Q:\\")}) {
    check.Refuses([&] { list.setPath(path); }, "setPath(" + Quoted(path) + ")");
    check.Equal(list.Path(), f.root, "Path after setPath(" + Quoted(path) + ")");
    check.Equal(list.Pattern(), "*.unr", "Pattern after setPath(" + Quoted(path) + ")");
    // Path, Pattern and entries must all stay as they were, so the refusal has to happen before
    // any of them change.
    check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr"},
                "entries after setPath(" + Quoted(path) + ")");
  }
  // A failed setPath does not refresh the list, so the user's selection survives it.
  check.Equal(SelectedRows(list), {1}, "selected rows after the refusals");
}

void ARefreshLeavesNothingSelected(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  d.UserSelects({0, 2});
  // Activating entry 3 sets FileName before the refresh.
  d.UserActivates(3);
  // Resetting the pattern refreshes the list, which clears both the selection and FileName.
  list.setPattern("*.*");
  check.Equal(SelectedRows(list), {}, "selected rows after setPattern");
  check.Equal(list.FileName(), "", "FileName after setPattern");
  d.UserSelects({1});
  // Even a setPath to the folder already shown refreshes the list, so the selection is dropped.
  list.setPath(f.root);  // the same folder again
  check.Equal(SelectedRows(list), {}, "selected rows after setPath");
}

void SelectionReadsBackThroughSelected(FileListDriver& d, Check& check) {
  const std::string root = d.Root();
  std::vector<std::string> names;
  // The names f100.txt to f129.txt all have three digits, so natural order matches their numbering
  // and index i holds f(100 + i).
  for (int i = 0; i < 30; ++i) names.push_back("f" + std::to_string(100 + i) + ".txt");
  d.AddFiles(root, names);
  FileList& list = d.list();
  list.setPath(root);
  check.Equal(SelectedRows(list), {}, "selected rows at first");
  // The selected rows include the last index, 29.
  d.UserSelects({3, 5, 10, 29});
  check.Equal(SelectedRows(list), {3, 5, 10, 29}, "selected rows");
}

void ActivatingAnEntryRaisesDblClick(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  std::vector<std::string> seen;
  // FileName is read inside the handler, which shows it is set before DblClick runs.
  list.DblClick = [&] { seen.push_back(list.FileName()); };
  // Under the default pattern the root lists b.UNR, Map2.unr, map10.unr and readme.txt, so indices
  // 1 and 3 are Map2.unr and readme.txt.
  d.UserActivates(1);
  d.UserActivates(3);
  check.Equal(seen, {"Map2.unr", "readme.txt"}, "FileName in each DblClick");
  check.Equal(list.FileName(), "readme.txt", "FileName afterwards");
}

void ReadingPastTheEndGivesNothing(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  d.UserSelects({0, 3});
  PastTheEnds(list, check);
  // After *.doc the list is empty, so the reads are at -1, 0 and 5.
  list.setPattern("*.doc");
  PastTheEnds(list, check);
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<FileListDriver>, 7> kFileListRows{{
    {"ShowsTheMatchingFilesInNaturalOrder", ShowsTheMatchingFilesInNaturalOrder},
    {"SetPathRefreshesUnderThePatternKept", SetPathRefreshesUnderThePatternKept},
    {"AFolderThatCannotBeReadLeavesTheEntries", AFolderThatCannotBeReadLeavesTheEntries},
    {"ARefreshLeavesNothingSelected", ARefreshLeavesNothingSelected},
    {"SelectionReadsBackThroughSelected", SelectionReadsBackThroughSelected},
    {"ActivatingAnEntryRaisesDblClick", ActivatingAnEntryRaisesDblClick},
    {"ReadingPastTheEndGivesNothing", ReadingPastTheEndGivesNothing},
}};

// --- folder list ----------------------------------------------------------------

// Root\Games holds Maps and Music, and a file.
struct FolderFixture {
  // root is the driver's folder.
  std::string root;
  // games is Root\Games, which holds the Maps and Music folders and readme.txt.
  std::string games;
};

FolderFixture MakeFolders(FolderListDriver& d) {
  FolderFixture f{d.Root(), {}};
  f.games = d.Join(f.root, "Games");
  d.AddFolder(d.Join(f.games, "Maps"));
  d.AddFolder(d.Join(f.games, "Music"));
  d.AddFiles(f.games, {"readme.txt"});
  return f;
}

void CountChanges(FolderList& list, int& changes) {
  // The counter is reset and the handler keeps a reference to it, so it must outlive any Change
  // the list raises during the row.
  changes = 0;
  list.Change = [&changes] { ++changes; };
}

void SetPathShowsTheFolderAndRaisesChange(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  // This first setPath comes before the handler is installed, so its Change is not counted.
  list.setPath(f.root);
  int changes = 0;
  std::string pathInChange;
  list.Change = [&] {
    ++changes;
    // Path is read during the event, which shows the new folder is in place before Change runs.
    pathInChange = list.Path();
  };
  list.setPath(f.games);
  check.Equal(list.Path(), f.games, "Path");
  check.Equal(changes, 1, "Change events");
  check.Equal(pathInChange, f.games, "Path while Change runs");
}

void TheFolderShownAgainRaisesNoChange(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  list.setPath(f.games);
  int changes = 0;
  CountChanges(list, changes);
  // Writing the folder already shown raises no Change. Writing root twice raises one Change for
  // the switch and none for the repeat.
  list.setPath(f.games);
  check.Equal(changes, 0, "Change events for the folder shown");
  list.setPath(f.root);
  list.setPath(f.root);
  check.Equal(changes, 1, "Change events for another folder, written twice");
}

void AFolderThatCannotBeOpenedIsRefused(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  list.setPath(f.games);
  int changes = 0;
  CountChanges(list, changes);
  // A missing folder and a path that names a file are both refused. Path must stay at Games, and
  // no Change may be raised.
  for (const std::string& path : {d.Join(f.games, "gone"), d.Join(f.games, "readme.txt")}) {
    check.Refuses([&] { list.setPath(path); }, "setPath(" + Quoted(path) + ")");
    check.Equal(list.Path(), f.games, "Path after setPath(" + Quoted(path) + ")");
  }
  check.Equal(changes, 0, "Change events");
}

void AFolderOnNoDriveIsPathNotFound(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  list.setPath(f.games);
  int changes = 0;
  CountChanges(list, changes);
  // Refuses returns the Failure's description, or empty if nothing was thrown; the empty result
  // then fails the prefix test below as well.
  const std::string refusal = check.Refuses([&] { list.setPath("Q:\\Maps"); }, "setPath(Q:\\Maps)");
  // Only the start of the description is fixed, so text after "Path not found" is allowed.
  check.Expect(StartsWith(refusal, "Path not found"),
               "the description starts with \"Path not found\": " + Quoted(refusal));
  check.Equal(list.Path(), f.games, "Path");
  check.Equal(changes, 0, "Change events");
}

void TheUserOpensASubfolderAndTheParent(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  list.setPath(f.games);
  std::vector<std::string> changes;
  // Each Change records the Path current at that moment.
  list.Change = [&] { changes.push_back(list.Path()); };
  d.UserOpens("Music");
  check.Equal(list.Path(), d.Join(f.games, "Music"), "Path after opening Music");
  // Two moves up go from Music to Games and then to root. Together with the first open, that gives
  // three Changes in this order.
  d.UserOpens("..");
  d.UserOpens("..");
  check.Equal(list.Path(), f.root, "Path after opening the parent twice");
  check.Equal(changes, {d.Join(f.games, "Music"), f.games, f.root}, "Path in each Change");
}

void AFolderGoneWhenTheUserOpensItIsRefused(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  list.setPath(f.games);
  int changes = 0;
  CountChanges(list, changes);
  d.RemoveFolder(d.Join(f.games, "Maps"));
  // An exception here would escape the row and fail it, so UserOpens has to absorb the refusal.
  d.UserOpens("Maps");  // listed before it went: refused, nothing thrown
  check.Equal(list.Path(), f.games, "Path");
  check.Equal(changes, 0, "Change events");
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<FolderListDriver>, 6> kFolderListRows{{
    {"SetPathShowsTheFolderAndRaisesChange", SetPathShowsTheFolderAndRaisesChange},
    {"TheFolderShownAgainRaisesNoChange", TheFolderShownAgainRaisesNoChange},
    {"AFolderThatCannotBeOpenedIsRefused", AFolderThatCannotBeOpenedIsRefused},
    {"AFolderOnNoDriveIsPathNotFound", AFolderOnNoDriveIsPathNotFound},
    {"TheUserOpensASubfolderAndTheParent", TheUserOpensASubfolderAndTheParent},
    {"AFolderGoneWhenTheUserOpensItIsRefused", AFolderGoneWhenTheUserOpensItIsRefused},
}};

// --- check box -------------------------------------------------------------------

void ValueReadsBackWithoutClick(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  int clicks = 0;
  // The handler counts any Click raised while the values are written.
  box.Click = [&] { ++clicks; };
  // Every value from 0 to 2 is written, including repeats and a return to 0. Each write must read
  // back as written and raise no Click.
  for (int value : {1, 2, 0, 2, 1, 0}) {
    box.setValue(value);
    check.Equal(box.Value(), value, "Value after setValue(" + std::to_string(value) + ")");
  }
  check.Equal(clicks, 0, "Click events for setValue");
}

void AUserClickTicksOrClearsThenRaisesClick(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  std::vector<int> seen;
  // Value is read inside Click, which shows the new value is in place before the event runs.
  box.Click = [&] { seen.push_back(box.Value()); };
  box.setValue(0);
  d.UserClicks();
  d.UserClicks();
  box.setValue(2);
  // The values seen by Click run 0 to 1, then 1 to 0, and then, after a silent setValue(2), 2 to
  // 1.
  d.UserClicks();  // a greyed box ticks
  check.Equal(seen, {1, 0, 1}, "Value in each Click");
  check.Equal(box.Value(), 1, "Value afterwards");
}

void AValueOutOfRangeIsRefused(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  box.setValue(1);
  // After each refused write, 3 and then -1, the earlier value 1 must still be read back.
  for (int value : {3, -1}) {
    const std::string what = "setValue(" + std::to_string(value) + ")";
    check.RefusesWith([&] { box.setValue(value); }, kBadValue, what);
    check.Equal(box.Value(), 1, "Value after " + what);
  }
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<CheckBoxDriver>, 3> kCheckBoxRows{{
    {"ValueReadsBackWithoutClick", ValueReadsBackWithoutClick},
    {"AUserClickTicksOrClearsThenRaisesClick", AUserClickTicksOrClearsThenRaisesClick},
    {"AValueOutOfRangeIsRefused", AValueOutOfRangeIsRefused},
}};

// --- text box --------------------------------------------------------------------

void TextReadsBackWhatWasWritten(TextBoxDriver& d, Check& check) {
  // The 5000-character text checks that nothing is cut short on the way in or out.
  const std::string longText(5000, 'x');
  // Besides the long text, the list has an empty string and a string with spaces at both ends,
  // which must come back untrimmed.
  const std::vector<std::string> texts{"*.unr", "",
                                       "\xc3\x9c"
                                       "ber \xd0\x96\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c",
                                       longText, " lead and trail "};
  // Both boxes must pass every text, and which marks the box in each failure's label.
  for (TextBox* box : {&d.singleLine(), &d.multiLine()}) {
    const std::string which = box == &d.singleLine() ? "single line: " : "multi-line: ";
    for (const std::string& text : texts) {
      box->setText(text);
      // Only the first 20 characters go into the label, so the long text does not flood the
      // report.
      check.Equal(box->Text(), text, which + "Text of " + Quoted(text.substr(0, 20)));
    }
  }
  // A multi-line box keeps CR LF pairs, blank lines and tabs exactly as written.
  d.multiLine().setText("Corvane\r\n\r\n1.\tOne\r\n");
  check.Equal(d.multiLine().Text(), "Corvane\r\n\r\n1.\tOne\r\n", "multi-line: CR LF lines");
}

void AMultiLineBoxReadsLineBreaksAsCrLf(TextBoxDriver& d, Check& check) {
  TextBox& box = d.multiLine();
  // Each bare LF is read back as CR LF, while an existing CR LF is not doubled:
  // "one\ntwo\r\nthree\n" becomes "one\r\ntwo\r\nthree\r\n".
  box.setText("one\ntwo\r\nthree\n");
  check.Equal(box.Text(), "one\r\ntwo\r\nthree\r\n", "Text");
}

void AUserClickRaisesClick(TextBoxDriver& d, Check& check) {
  for (TextBox* box : {&d.singleLine(), &d.multiLine()}) {
    const std::string which = box == &d.singleLine() ? "single line: " : "multi-line: ";
    int clicks = 0;
    box->Click = [&] { ++clicks; };
    // setText raises no Click, but a user's click raises exactly one and leaves Text as it was.
    box->setText("*.unr");
    check.Equal(clicks, 0, which + "Click events for setText");
    d.UserClicks(*box);
    check.Equal(clicks, 1, which + "Click events for a click");
    check.Equal(box->Text(), "*.unr", which + "Text after the click");
    // The handler refers to this pass's clicks, which goes out of scope at the end of the loop
    // body, so the handler is cleared before then.
    box->Click = nullptr;
  }
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<TextBoxDriver>, 3> kTextBoxRows{{
    {"TextReadsBackWhatWasWritten", TextReadsBackWhatWasWritten},
    {"AMultiLineBoxReadsLineBreaksAsCrLf", AMultiLineBoxReadsLineBreaksAsCrLf},
    {"AUserClickRaisesClick", AUserClickRaisesClick},
}};

}  // namespace

void Check::Fail(std::string_view what, const std::string& detail, std::source_location where) {
  // The file is always reported as contract.cpp, and the line comes from the caller's
  // source_location.
  failures_.push_back(std::string(what) + ": " + detail +
                      " (contract.cpp:" + std::to_string(where.line()) + ")");
}

void Check::Expect(bool holds, std::string_view what, std::source_location where) {
  // A false condition is recorded with the fixed detail "does not hold".
  if (!holds) Fail(what, "does not hold", where);
}

void Check::Equal(const std::vector<std::string>& got, const std::vector<std::string>& wanted,
                  std::string_view what, std::source_location where) {
  // Both vectors are shown in full, with each string quoted, so a missing, extra or empty entry
  // can be seen.
  if (got != wanted) Fail(what, Shown(got) + ", wanted " + Shown(wanted), where);
}

void Check::Equal(const std::vector<int>& got, const std::vector<int>& wanted,
                  std::string_view what, std::source_location where) {
  if (got != wanted) Fail(what, Shown(got) + ", wanted " + Shown(wanted), where);
}

void Check::Equal(std::string_view got, std::string_view wanted, std::string_view what,
                  std::source_location where) {
  // Quoted shows CR, LF and tab as escapes, so texts that differ only in line breaks still read
  // differently.
  if (got != wanted) Fail(what, Quoted(got) + ", wanted " + Quoted(wanted), where);
}

void Check::Equal(int got, int wanted, std::string_view what, std::source_location where) {
  if (got != wanted) Fail(what, std::to_string(got) + ", wanted " + std::to_string(wanted), where);
}

void Check::Escaped(std::string_view what) {
  // The message is stored as given, with no file or line, because the exception it describes
  // carries no location.
  failures_.push_back(std::string(what));
}

std::string Check::RefusalOf(void (*run)(void*), void* act, std::string_view description,
                             std::string_view what, std::source_location where) {
  try {
    // The act is called once. Which branch is taken decides whether a failure is recorded and what
    // is returned.
    run(act);
  } catch (const Failure& failure) {
    if (!description.empty() && failure.description() != description) {
      Fail(what,
           "refused with " + Quoted(failure.description()) + ", wanted " + Quoted(description),
           where);
    }
    // The description is returned even when it did not match, so callers can check it further.
    return failure.description();
  } catch (const std::exception& other) {
    Fail(what, std::string("threw another exception than Failure: ") + other.what(), where);
    return {};
  }
  // This point is reached only when the act returned normally.
  Fail(what, "threw no Failure", where);
  return {};
}

template <class Driver>
std::vector<std::string> Run(const Row<Driver>& row, Driver& driver) {
  Check check;
  // NotHeld is caught first and rethrown, so it leaves Run instead of being recorded; if it
  // derives from Failure or std::exception, a later catch would turn it into a row failure. Other
  // escaping exceptions become failure lines, so the next row can still run.
  try {
    row.run(driver, check);
  } catch (const NotHeld&) {
    throw;
  } catch (const Failure& failure) {
    check.Escaped("a Failure escaped the row: " + Quoted(failure.description()));
  } catch (const std::exception& other) {
    check.Escaped("an exception escaped the row: " + Quoted(other.what()));
  }
  // An empty result means the row passed.
  return check.failures();
}

// Run is defined in this file only, so each driver type that callers run must be instantiated
// here, or their calls would not link.
template std::vector<std::string> Run(const Row<ListBoxDriver>&, ListBoxDriver&);
template std::vector<std::string> Run(const Row<FileListDriver>&, FileListDriver&);
template std::vector<std::string> Run(const Row<FolderListDriver>&, FolderListDriver&);
template std::vector<std::string> Run(const Row<CheckBoxDriver>&, CheckBoxDriver&);
template std::vector<std::string> Run(const Row<TextBoxDriver>&, TextBoxDriver&);
template std::vector<std::string> Run(const Row<DriveListDriver>&, DriveListDriver&);

// Each accessor returns a span over a static array, so the span stays valid for the rest of the
// program.
std::span<const Row<ListBoxDriver>> ListBoxRows() {
  return kListBoxRows;
}
std::span<const Row<FileListDriver>> FileListRows() {
  return kFileListRows;
}
std::span<const Row<FolderListDriver>> FolderListRows() {
  return kFolderListRows;
}
std::span<const Row<CheckBoxDriver>> CheckBoxRows() {
  return kCheckBoxRows;
}
std::span<const Row<TextBoxDriver>> TextBoxRows() {
  return kTextBoxRows;
}

}  // namespace corvane::contract
