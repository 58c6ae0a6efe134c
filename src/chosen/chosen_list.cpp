#include "chosen/chosen_list.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "controls/failure_styles.h"

namespace corvane {

namespace {

// Looks names up by view, so a search makes no copy.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

}  // namespace

void AddUnique(ListBox& lst, const std::vector<std::string>& str) {
  if (str.empty()) return;
  // The list changes only through the appends below, so a set of its names answers
  // every search the linear scan would make, appended names included.
  NameSet held;
  const int count = lst.ListCount();
  held.reserve(static_cast<std::size_t>(count) + str.size());
  for (int i = 0; i < count; ++i) held.emplace(lst.List(i));
  for (const std::string& name : str) {
    if (held.insert(name).second) lst.AddItem(name);
  }
}

std::vector<std::string> GetSelected(const ListEntries& list) {
  std::vector<std::string> selected;
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    if (list.Selected(i)) selected.emplace_back(list.List(i));
  }
  return selected;
}

void KewlButtons3_Click(MainControls& c) {
  c.List1.Clear();
  const int count = c.filData.ListCount();
  for (int i = 0; i < count; ++i) {
    if (c.filData.Selected(i)) c.List1.AddItem(std::string(c.filData.List(i)));
  }
}

void KewlButtons4_Click(MainControls& c) {
  std::vector<std::string> names;
  ResumeNext([&] { names = GetSelected(c.filData); });
  ResumeNext([&] { AddUnique(c.List1, names); });
}

void KewlButtons5_Click(MainControls& c) {
  std::vector<std::string> snapshot;
  ResumeNext([&] { snapshot = GetSelected(c.List1); });
  if (snapshot.empty()) return;
  // Removal is by name: every entry equal to a selected name goes, selected or not,
  // and the rest keep their order. One pass finds them all; the list removes them
  // in one step instead of shifting its tail once per entry.
  ResumeNext([&] {
    const NameSet names(snapshot.begin(), snapshot.end());
    std::vector<int> doomed;
    const int count = c.List1.ListCount();
    for (int i = 0; i < count; ++i) {
      if (names.find(c.List1.List(i)) != names.end()) doomed.push_back(i);
    }
    if (!doomed.empty()) c.List1.RemoveItems(doomed);
  });
}

void KewlButtons6_Click(MainControls& c) {
  c.List1.Clear();
}

void lstdata_DblClick(MainControls& c) {
  c.List1.AddItem(c.lstdata.FileName());
}

}  // namespace corvane
