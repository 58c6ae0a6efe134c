// SPDX-License-Identifier: MIT
#include "chosen/chosen_list.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "controls/failure_styles.h"

namespace corvane {

namespace {

// A hash set of positions in a sequence of names, open-addressed in one array: a name
// is hashed and compared where the sequence keeps it, so building the set copies no
// name and allocates once, not once an entry. NameAt maps a position to its name.
template <class NameAt>
class NameSet {
 public:
  // The names at 0 to count - 1, with room for `adds` more without growing.
  NameSet(NameAt nameAt, int count, std::size_t adds) : nameAt_(nameAt) {
    std::size_t capacity = 16;
    while (capacity < (static_cast<std::size_t>(count) + adds) * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    for (int i = 0; i < count; ++i) {
      const std::string_view name = nameAt_(i);
      const std::size_t hash = Hash(name);
      if (!Contains(name, hash)) Add(i, hash);
    }
  }
  static std::size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
  bool Contains(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == 0) return false;
      if (slot.tag == Tag(hash) && nameAt_(static_cast<int>(slot.entry - 1)) == name) return true;
    }
  }
  bool Contains(std::string_view name) const { return Contains(name, Hash(name)); }
  // A position whose name the set does not hold yet.
  void Add(int position, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = Slot{static_cast<std::uint32_t>(position) + 1, Tag(hash)};
  }

 private:
  struct Slot {
    std::uint32_t entry = 0;  // position + 1; 0 when empty
    std::uint32_t tag = 0;    // high bits of the hash, to skip most comparisons
  };
  static std::uint32_t Tag(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
  }

  NameAt nameAt_;
  std::vector<Slot> slots_;
};

}  // namespace

void AddUnique(ListBox& lst, const std::vector<std::string>& str) {
  if (str.empty()) return;
  // The list changes only through the appends below, so a set of its entries answers
  // every search the linear scan would make, appended names included.
  const auto entry = [&lst](int i) { return lst.List(i); };
  NameSet held(entry, lst.ListCount(), str.size());
  for (const std::string& name : str) {
    const std::size_t hash = decltype(held)::Hash(name);
    if (held.Contains(name, hash)) continue;
    lst.AddItem(name);
    held.Add(lst.ListCount() - 1, hash);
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

void KewlButtons4_Click(MainControls& c, Diagnostics& log) {
  std::vector<std::string> names;
  ResumeNext(log, [&] { names = GetSelected(c.filData); });
  ResumeNext(log, [&] { AddUnique(c.List1, names); });
}

void KewlButtons5_Click(MainControls& c, Diagnostics& log) {
  std::vector<std::string> snapshot;
  ResumeNext(log, [&] { snapshot = GetSelected(c.List1); });
  if (snapshot.empty()) return;
  // Removal is by name: every entry equal to a selected name goes, selected or not,
  // and the rest keep their order. One pass finds them all; the list removes them
  // in one step instead of shifting its tail once per entry.
  ResumeNext(log, [&] {
    const auto selected = [&snapshot](int i) {
      return std::string_view(snapshot[static_cast<std::size_t>(i)]);
    };
    const NameSet names(selected, static_cast<int>(snapshot.size()), 0);
    std::vector<int> doomed;
    const int count = c.List1.ListCount();
    for (int i = 0; i < count; ++i) {
      if (names.Contains(c.List1.List(i))) doomed.push_back(i);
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
