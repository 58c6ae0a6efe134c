#include "chosen/chosen_list.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "controls/failure_styles.h"

namespace corvane {

namespace {

// The entries of a list box as a hash set of positions: a name is hashed and compared
// where the list keeps it, so building the set copies no name.
class EntrySet {
 public:
  explicit EntrySet(const ListEntries& list) : set_(0, Hash{&list}, Equal{&list}) {
    const int count = list.ListCount();
    set_.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) set_.insert(i);
  }
  bool Contains(std::string_view name) const { return set_.find(name) != set_.end(); }
  void Add(int position) { set_.insert(position); }

 private:
  struct Hash {
    using is_transparent = void;
    const ListEntries* list;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
    std::size_t operator()(int position) const { return (*this)(list->List(position)); }
  };
  struct Equal {
    using is_transparent = void;
    const ListEntries* list;
    std::string_view Name(int position) const { return list->List(position); }
    std::string_view Name(std::string_view name) const { return name; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Name(a) == Name(b);
    }
  };
  std::unordered_set<int, Hash, Equal> set_;
};

}  // namespace

void AddUnique(ListBox& lst, const std::vector<std::string>& str) {
  if (str.empty()) return;
  // The list changes only through the appends below, so a set of its entries answers
  // every search the linear scan would make, appended names included.
  EntrySet held(lst);
  for (const std::string& name : str) {
    if (held.Contains(name)) continue;
    lst.AddItem(name);
    held.Add(lst.ListCount() - 1);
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
    const std::unordered_set<std::string_view> names(snapshot.begin(), snapshot.end());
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
