// SPDX-License-Identifier: MIT
// The folder list's rows: the folder shown, Change, refusals, the user opening rows.
#include <array>

#include "contract/contract.h"
#include "contract/row_helpers.h"

namespace corvane::contract {

namespace {

// Root\Games holds Maps and Music, and a file.
struct FolderFixture {
  std::string root;
  std::string games;
};

// readme.txt is a file inside Games, so the refusal rows can try to open it as a folder.
FolderFixture MakeFolders(FolderListDriver& d) {
  FolderFixture f{d.Root(), {}};
  f.games = d.Join(f.root, "Games");
  d.AddFolder(d.Join(f.games, "Maps"));
  d.AddFolder(d.Join(f.games, "Music"));
  d.AddFiles(f.games, {"readme.txt"});
  return f;
}

// Replaces any earlier Change handler. The handler holds a reference to the caller's counter, so
// that counter must outlive every later setPath in the row.
void CountChanges(FolderList& list, int& changes) {
  changes = 0;
  list.Change = [&changes] { ++changes; };
}

void SetPathShowsTheFolderAndRaisesChange(FolderListDriver& d, Check& check) {
  const FolderFixture f = MakeFolders(d);
  FolderList& list = d.list();
  // The handler is installed only after this first setPath, so that setPath's own Change is not
  // counted.
  list.setPath(f.root);
  int changes = 0;
  std::string pathInChange;
  list.Change = [&] {
    ++changes;
    // Recording Path inside the handler shows that the list updates Path before it raises Change.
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
  list.setPath(f.games);
  check.Equal(changes, 0, "Change events for the folder shown");
  // Writing the root twice raises one Change, because the second write names the folder already
  // shown.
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
  // One path is missing and the other names a file. Both are refused, Path is kept, and no Change
  // is raised.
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
  // Refuses returns the description of the thrown Failure. Only its start is compared, so the text
  // may go on after "Path not found".
  const std::string refusal = check.Refuses([&] { list.setPath("Q:\\Maps"); }, "setPath(Q:\\Maps)");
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
  list.Change = [&] { changes.push_back(list.Path()); };
  d.UserOpens("Music");
  check.Equal(list.Path(), d.Join(f.games, "Music"), "Path after opening Music");
  // ".." opens the parent. Twice from Music goes first to Games and then to the root, and each
  // step raises one Change with Path already updated.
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
  // The folder is removed after the list was filled, so its row is still there to open. Anything
  // that escapes UserOpens would make the verdict fail.
  d.RemoveFolder(d.Join(f.games, "Maps"));
  d.UserOpens("Maps");  // listed before it went: refused, nothing thrown
  check.Equal(list.Path(), f.games, "Path");
  check.Equal(changes, 0, "Change events");
}

// Raise the array's size with each row added to the list.
constexpr std::array<Row<FolderListDriver>, 6> kFolderListRows{{
    {"SetPathShowsTheFolderAndRaisesChange", SetPathShowsTheFolderAndRaisesChange},
    {"TheFolderShownAgainRaisesNoChange", TheFolderShownAgainRaisesNoChange},
    {"AFolderThatCannotBeOpenedIsRefused", AFolderThatCannotBeOpenedIsRefused},
    {"AFolderOnNoDriveIsPathNotFound", AFolderOnNoDriveIsPathNotFound},
    {"TheUserOpensASubfolderAndTheParent", TheUserOpensASubfolderAndTheParent},
    {"AFolderGoneWhenTheUserOpensItIsRefused", AFolderGoneWhenTheUserOpensItIsRefused},
}};

}  // namespace

// Returns a view of the array declared above, which stays in place for the whole program.
std::span<const Row<FolderListDriver>> FolderListRows() {
  return kFolderListRows;
}

}  // namespace corvane::contract
