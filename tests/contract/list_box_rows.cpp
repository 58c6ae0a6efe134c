// SPDX-License-Identifier: MIT
// The list box's rows: entries added and removed, the selection and current row kept.
#include <array>

#include "contract/contract.h"
#include "contract/row_helpers.h"

namespace corvane::contract {

namespace {

// The baseline list of seven entries. Rows that expect no change compare against all of it.
const std::vector<std::string> kSeven{"a", "b", "c", "d", "e", "f", "g"};

void Fill(ListBox& list, const std::vector<std::string>& names) {
  for (const std::string& name : names) list.AddItem(name);
}

// Entries are appended in call order with no sorting ("0" comes after "g"). Duplicates and empty
// names are kept, and adding an entry selects nothing.
void AddItemAppendsInOrder(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  list.AddItem("0");
  list.AddItem("a");  // a duplicate stays
  list.AddItem("");
  check.Equal(Entries(list), {"a", "b", "c", "d", "e", "f", "g", "0", "a", ""}, "entries");
  check.Equal(SelectedRows(list), {}, "selected rows");
}

// The selection moves with its entries. Removing c (row 2) moves the selected e from row 4 to row
// 3, while b stays at 1. Removing the last row (g at 5) and then the first (a) leaves b at 0 and e
// at 2.
void RemoveItemMovesLaterEntriesUp(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  d.UserSelects({1, 4});
  list.RemoveItem(2);
  check.Equal(Entries(list), {"a", "b", "d", "e", "f", "g"}, "entries after RemoveItem(2)");
  check.Equal(SelectedRows(list), {1, 3}, "selected rows after RemoveItem(2)");
  list.RemoveItem(5);
  list.RemoveItem(0);
  check.Equal(Entries(list), {"b", "d", "e", "f"}, "entries after removing the last, the first");
  check.Equal(SelectedRows(list), {0, 2}, "selected rows after removing the last, the first");
}

void RemoveItemRefusesAnIndexOutOfRange(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // An empty list refuses row 0. With seven entries, 7 is one past the end.
  check.RefusesWith([&] { list.RemoveItem(0); }, kBadIndex, "RemoveItem(0) of an empty list");
  Fill(list, kSeven);
  d.UserSelects({3});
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
  d.UserSelects({1, 3, 4, 6});
  list.RemoveItems(removed);
  check.Equal(Entries(list), left, "entries after RemoveItems(" + Shown(removed) + ")");
  check.Equal(SelectedRows(list), selected,
              "selected rows after RemoveItems(" + Shown(removed) + ")");
}

// {0, 3, 6} removes a, d and g. Of the selected b, d, e and g, only b and e remain, at rows 0 and
// 2.
void RemoveItemsScattered(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {0, 3, 6}, {"b", "c", "e", "f"}, {0, 2});
}
// {2, 3, 4} removes c, d and e. The selected b stays at 1, and g moves from 6 to 3.
void RemoveItemsContiguous(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {2, 3, 4}, {"a", "b", "f", "g"}, {1, 3});
}
// Removing only the last row, g, leaves b, d and e selected at rows 1, 3 and 4.
void RemoveItemsOne(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {6}, {"a", "b", "c", "d", "e", "f"}, {1, 3, 4});
}
void RemoveItemsEvery(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {0, 1, 2, 3, 4, 5, 6}, {}, {});
}
// An empty index list is accepted and changes neither the entries nor the selection.
void RemoveItemsNone(ListBoxDriver& d, Check& check) {
  RemoveItemsCase(d, check, {}, kSeven, {1, 3, 4, 6});
}

void RemoveItemsRefusesBadIndicesWithoutChange(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  d.UserSelects({1, 4});
  // In turn these are: out of range, negative, descending, repeated, and not ascending at the end.
  // All are refused with no entry removed, even when the indices before the bad one were valid.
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
  // The last click makes row 8 current.
  d.UserSelects({2, 6, 8});
  check.Equal(d.CurrentRow(), 8, "current row after the clicks");
  // All three removed rows lie above n8, so its row drops from 8 to 5. The selected n2 moves from
  // 2 to 1, and the selected n6 is removed.
  list.RemoveItems({0, 6, 7});
  check.Equal(d.CurrentRow(), 5, "current row after RemoveItems({0, 6, 7})");
  check.Equal(list.List(5), "n8", "the current row's entry");
  check.Equal(SelectedRows(list), {1, 5}, "selected rows");
  // Removing n2, above the current row, moves the current row from 5 to 4. The next two removals
  // above it then take it from 4 to 2.
  list.RemoveItem(1);
  check.Equal(d.CurrentRow(), 4, "current row after RemoveItem(1)");
  list.RemoveItems({0, 1});
  check.Equal(d.CurrentRow(), 2, "current row after RemoveItems({0, 1}), a contiguous run");
}

void ClearEmptiesTheListAndItsSelection(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  Fill(list, kSeven);
  d.UserSelects({0, 5});
  list.Clear();
  check.Equal(list.ListCount(), 0, "ListCount after Clear");
  // An entry added after Clear starts unselected, so the old selection of row 0 does not carry
  // over to it.
  list.AddItem("z");
  check.Equal(Entries(list), {"z"}, "entries after Clear and AddItem");
  check.Expect(!list.Selected(0), "the entry added after Clear is not selected");
  list.Clear();
  list.Clear();  // an empty list clears too
  check.Equal(list.ListCount(), 0, "ListCount after a second Clear");
}

void ReadingPastTheEndGivesNothing(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // Checked on the empty list (indices -1, 0 and 5) and again with both end rows selected, so that
  // the selection of row 6 must not show at row 7.
  PastTheEnds(list, check);
  Fill(list, kSeven);
  d.UserSelects({0, 6});
  PastTheEnds(list, check);
}

void VisibleReadsBackSetVisible(ListBoxDriver& d, Check& check) {
  ListBox& list = d.list();
  // Going true, false, true catches a setter that only ever shows the box or only ever hides it.
  for (bool visible : {true, false, true}) {
    list.setVisible(visible);
    check.Expect(list.Visible() == visible, visible ? "shown" : "hidden");
  }
}

// Raise the array's size with each row added to the list.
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

}  // namespace

// Returns a view of the array declared above, which stays in place for the whole program.
std::span<const Row<ListBoxDriver>> ListBoxRows() {
  return kListBoxRows;
}

}  // namespace corvane::contract
