// SPDX-License-Identifier: MIT
// The file list's rows: the files a folder and a pattern show, refusals, activation.
#include <array>

#include "contract/contract.h"
#include "contract/row_helpers.h"

namespace corvane::contract {

namespace {

// The root holds four files and a folder whose name matches the pattern; "Other"
// holds two more.
struct FileFixture {
  std::string root;
  std::string other;
};

// Builds the fixture through the driver. The names mix letter case and digit runs so that sorting
// and matching both get tested, and "Sub.unr" is a folder so that it shows up if folders leak into
// the file rows.
FileFixture MakeFiles(FileListDriver& d) {
  FileFixture f{d.Root(), {}};
  d.AddFiles(f.root, {"map10.unr", "readme.txt", "Map2.unr", "b.UNR"});
  d.AddFolder(d.Join(f.root, "Sub.unr"));
  f.other = d.Join(f.root, "Other");
  d.AddFiles(f.other, {"y.txt", "x.unr"});
  return f;
}

// The order b.UNR, Map2.unr, map10.unr shows that case is ignored (b comes before M) and that
// digit runs compare by value (2 before 10). The "Sub.unr" folder never appears.
void ShowsTheMatchingFilesInNaturalOrder(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPattern("*.*");
  list.setPath(f.root);
  check.Equal(list.Path(), f.root, "Path");
  check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr", "readme.txt"}, "entries of *.*");
  list.setPattern("*.unr");
  check.Equal(list.Pattern(), "*.unr", "Pattern");
  check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr"}, "entries of *.unr");
  // A semicolon joins two patterns. The files matching either one come back as one sorted list, so
  // Map2.unr and map10.unr come before readme.txt.
  list.setPattern("*.txt;m*");
  check.Equal(Entries(list), {"Map2.unr", "map10.unr", "readme.txt"}, "entries of *.txt;m*");
  // A pattern that matches nothing gives no rows, and the Path stays as it was.
  list.setPattern("*.doc");
  check.Equal(Entries(list), {}, "entries of *.doc");
  check.Equal(list.Path(), f.root, "Path after the patterns");
}

// Changing the folder keeps the pattern. "Other" holds only x.unr under "*.unr", and going back to
// the root shows its three .unr files again.
void SetPathRefreshesUnderThePatternKept(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  list.setPattern("*.unr");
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
  // Row 1 is selected before the refusals. A refresh clears the selection, so finding {1}
  // afterwards shows that a refused setPath did not refresh the list.
  d.UserSelects({1});
  // Two kinds of folder that cannot be read: a missing subfolder of the root, and a path on drive
  // Q:, which the row expects to be refused.
  for (const std::string& path : {d.Join(f.root, "missing"), std::string("Q:\\")}) {
    check.Refuses([&] { list.setPath(path); }, "setPath(" + Quoted(path) + ")");
    check.Equal(list.Path(), f.root, "Path after setPath(" + Quoted(path) + ")");
    check.Equal(list.Pattern(), "*.unr", "Pattern after setPath(" + Quoted(path) + ")");
    check.Equal(Entries(list), {"b.UNR", "Map2.unr", "map10.unr"},
                "entries after setPath(" + Quoted(path) + ")");
  }
  check.Equal(SelectedRows(list), {1}, "selected rows after the refusals");
}

void ARefreshLeavesNothingSelected(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  d.UserSelects({0, 2});
  // Activating row 3 sets FileName, so an empty FileName after setPattern shows that the refresh
  // cleared it.
  d.UserActivates(3);
  // The pattern is written even though the rows it gives are the same. Only the refresh itself is
  // expected to clear the selection.
  list.setPattern("*.*");
  check.Equal(SelectedRows(list), {}, "selected rows after setPattern");
  check.Equal(list.FileName(), "", "FileName after setPattern");
  d.UserSelects({1});
  list.setPath(f.root);  // the same folder again
  check.Equal(SelectedRows(list), {}, "selected rows after setPath");
}

void SelectionReadsBackThroughSelected(FileListDriver& d, Check& check) {
  const std::string root = d.Root();
  std::vector<std::string> names;
  // The names f100 to f129 all have three digits, so natural order and plain order agree and row i
  // holds f(100+i). Selecting row 29 reaches the last row.
  for (int i = 0; i < 30; ++i) names.push_back("f" + std::to_string(100 + i) + ".txt");
  d.AddFiles(root, names);
  FileList& list = d.list();
  list.setPath(root);
  check.Equal(SelectedRows(list), {}, "selected rows at first");
  d.UserSelects({3, 5, 10, 29});
  check.Equal(SelectedRows(list), {3, 5, 10, 29}, "selected rows");
}

// No pattern is set, so rows 1 and 3 are Map2.unr and readme.txt only if the starting pattern
// shows all four files.
void ActivatingAnEntryRaisesDblClick(FileListDriver& d, Check& check) {
  const FileFixture f = MakeFiles(d);
  FileList& list = d.list();
  list.setPath(f.root);
  std::vector<std::string> seen;
  // The handler reads FileName while DblClick runs. The list must therefore set FileName before it
  // raises the event.
  list.DblClick = [&] { seen.push_back(list.FileName()); };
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
  // After "*.doc" the count is 0, so the past-the-end reads are at -1, 0 and 5 on an empty list.
  list.setPattern("*.doc");
  PastTheEnds(list, check);
}

// Raise the array's size with each row added to the list.
constexpr std::array<Row<FileListDriver>, 7> kFileListRows{{
    {"ShowsTheMatchingFilesInNaturalOrder", ShowsTheMatchingFilesInNaturalOrder},
    {"SetPathRefreshesUnderThePatternKept", SetPathRefreshesUnderThePatternKept},
    {"AFolderThatCannotBeReadLeavesTheEntries", AFolderThatCannotBeReadLeavesTheEntries},
    {"ARefreshLeavesNothingSelected", ARefreshLeavesNothingSelected},
    {"SelectionReadsBackThroughSelected", SelectionReadsBackThroughSelected},
    {"ActivatingAnEntryRaisesDblClick", ActivatingAnEntryRaisesDblClick},
    {"ReadingPastTheEndGivesNothing", ReadingPastTheEndGivesNothing},
}};

}  // namespace

// Returns a view of the array declared above, which stays in place for the whole program, so the
// suite macro can iterate it at any time.
std::span<const Row<FileListDriver>> FileListRows() {
  return kFileListRows;
}

}  // namespace corvane::contract
