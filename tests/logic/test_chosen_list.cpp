// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <random>

#include "chosen/chosen_list.h"
#include "listing/natural_order.h"
#include "listing/pattern.h"
#include "logic/harness.h"

namespace corvane::testing {
namespace {

using Action = std::function<void(Harness&, model::ModelMain&)>;

// One table row: the steps run in order after the fixture has opened C:\One in the multi mode, and
// expected is List1 as it must end.
struct ChosenCase {
  const char* name;
  std::vector<Action> steps;
  std::vector<std::string> expected;
};

// gtest prints a failing parameter through PrintTo, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const ChosenCase& c, std::ostream* os) {
  *os << c.name;
}

class ChosenList : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ChosenList, EndsWithTheExpectedNames) {
  Harness h;
  // The two folders share Map.unr exactly and hold the readme in different case, for the cases
  // about same and case-differing names.
  h.fs.AddFiles("C:\\One", Names({"Map.unr", "Readme.txt", "a.txt", "b.txt"}));
  h.fs.AddFiles("C:\\Two", Names({"Map.unr", "README.TXT", "c.txt"}));
  h.fs.AddFolder("C:\\Empty");
  auto& m = h.Open();
  m.Dir1.setPath("C:\\One");  // filData: a.txt, b.txt, Map.unr, Readme.txt
  // This click turns on the multi mode, in which the Add, Remove, Replace and Clear buttons take
  // clicks.
  m.Check1.UserClick();
  for (const Action& step : GetParam().steps) step(h, m);
  EXPECT_EQ(m.List1.entries(), GetParam().expected);
  EXPECT_TRUE(h.svc.messages.shown.empty());
  // Every selected entry's name went, so nothing left is selected.
  for (int i = 0; i < m.List1.ListCount(); ++i) EXPECT_FALSE(m.List1.Selected(i)) << i;
}

// The case names call KewlButtons4, 5, 3 and 6 Add, Remove, Replace and Clear.
const Action kAdd = [](Harness&, model::ModelMain& m) { m.KewlButtons4.Press(); };
const Action kRemove = [](Harness&, model::ModelMain& m) { m.KewlButtons5.Press(); };
const Action kReplace = [](Harness&, model::ModelMain& m) { m.KewlButtons3.Press(); };
const Action kClear = [](Harness&, model::ModelMain& m) { m.KewlButtons6.Press(); };
// Rows index filData as sorted, so in C:\One row 0 is a.txt and row 3 is Readme.txt.
Action Pick(std::vector<int> rows) {
  return [rows](Harness&, model::ModelMain& m) {
    for (int row : rows) m.filData.Select(row);
  };
}
Action PickChosen(std::vector<int> rows) {
  return [rows](Harness&, model::ModelMain& m) {
    for (int row : rows) m.List1.Select(row);
  };
}
// The folder is kept as a pointer, and every caller passes a string literal, which outlives the
// table.
Action Go(const char* folder) {
  return [folder](Harness&, model::ModelMain& m) { m.Dir1.setPath(folder); };
}
// Put fills List1 through AddItem, past Add's uniqueness check, so a case can start with
// duplicates.
Action Put(std::vector<std::string> names) {
  return [names](Harness&, model::ModelMain& m) {
    for (const auto& n : names) m.List1.AddItem(n);
  };
}

// Worked row AddKeepsFilDataOrderAfterEarlierNames: in C:\Two filData is c.txt, Map.unr,
// README.TXT, so Pick({2, 0}) then Replace gives c.txt, README.TXT in filData order, not pick
// order. Back in C:\One, rows 3 and 1 add b.txt then Readme.txt after them.
const ChosenCase kChosenCases[] = {
    ChosenCase{"AddTwiceAddsOnce", {Pick({0, 1}), kAdd, kAdd}, Names({"a.txt", "b.txt"})},
    ChosenCase{"SameNameFromTwoFolders",
               {Pick({2}), kAdd, Go("C:\\Two"), Pick({1}), kAdd},
               Names({"Map.unr"})},
    ChosenCase{"CaseCounts",
               {Pick({3}), kAdd, Go("C:\\Two"), Pick({2}), kAdd},
               Names({"Readme.txt", "README.TXT"})},
    ChosenCase{"AddKeepsFilDataOrderAfterEarlierNames",
               {Go("C:\\Two"), Pick({2, 0}), kReplace, Go("C:\\One"), Pick({3, 1}), kAdd},
               Names({"c.txt", "README.TXT", "b.txt", "Readme.txt"})},
    ChosenCase{"AddKeepsDuplicatesAlreadyThere",
               {Put({"a.txt", "a.txt"}), Pick({0, 1}), kAdd},
               Names({"a.txt", "a.txt", "b.txt"})},
    ChosenCase{"AddNothingSelected", {Put({"x"}), kAdd}, Names({"x"})},
    ChosenCase{"AddFromEmptyFolder", {Put({"x"}), Go("C:\\Empty"), kAdd}, Names({"x"})},
    ChosenCase{"ReplaceWithNothingEmpties", {Put({"x", "y"}), kReplace}, {}},
    ChosenCase{"ReplaceTwiceKeepsOnlyTheSecond",
               {Pick({1}), kReplace, Go("C:\\Two"), Pick({0}), kReplace},
               Names({"c.txt"})},
    ChosenCase{"ReplaceDiscardsEarlierNames",
               {Put({"x", "a.txt"}), Pick({0}), kReplace},
               Names({"a.txt"})},
    ChosenCase{"RemoveByNameNotPosition",
               {Put({"a.txt", "b.txt", "a.txt"}), PickChosen({0}), kRemove},
               Names({"b.txt"})},
    ChosenCase{"RemoveAdjacentDuplicatesWithOneSelected",
               {Put({"x", "a.txt", "a.txt", "y"}), PickChosen({2}), kRemove},
               Names({"x", "y"})},
    ChosenCase{
        "RemoveBothSelectedDuplicates", {Put({"a.txt", "a.txt"}), PickChosen({0, 1}), kRemove}, {}},
    ChosenCase{"RemoveAllSelected", {Put({"a", "b", "c"}), PickChosen({0, 1, 2}), kRemove}, {}},
    ChosenCase{"RemoveNothingSelected", {Put({"a", "b"}), kRemove}, Names({"a", "b"})},
    ChosenCase{"RemoveOnEmptyList", {kRemove}, {}},
    ChosenCase{"ClearEmptyList", {kClear}, {}},
    ChosenCase{"ClearFullList", {Put({"a", "b"}), kClear}, {}},
    ChosenCase{"ListSurvivesFolderPatternAndModeChanges",
               {Pick({0, 2}), kAdd, Go("C:\\Two"),
                [](Harness&, model::ModelMain& m) {
                  // Only the caption changes here, not the lists' pattern, and the two clicks
                  // leave the multi mode on as before.
                  m.lblExt.setCaption("*.ini");
                  m.Check1.UserClick();
                  m.Check1.UserClick();
                },
                Go("C:\\One")},
               Names({"a.txt", "Map.unr"})},
};

// Each test is named after its case, so case names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ChosenList, ::testing::ValuesIn(kChosenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleClick, AppendsWithoutLookingAndOneRemoveTakesAllThree) {
  Harness h;
  h.fs.AddFiles("C:\\One", Names({"Map.unr", "a.txt"}));
  auto& m = h.Open();
  m.Dir1.setPath("C:\\One");
  // lstdata lists a.txt then Map.unr, so each double click on row 1 appends Map.unr again without
  // checking the list.
  for (int i = 0; i < 3; ++i) m.lstdata.DoubleClick(1);
  EXPECT_EQ(m.List1.entries(), Names({"Map.unr", "Map.unr", "Map.unr"}));
  m.Check1.UserClick();
  m.List1.Select(1);
  // Removal goes by name, so selecting the one middle Map.unr and pressing Remove takes all three.
  m.KewlButtons5.Press();
  EXPECT_TRUE(m.List1.entries().empty());
}

TEST(HiddenButtons, TakeNoClicksInTheSingleMode) {
  Harness h;
  h.fs.AddFiles("C:\\", Names({"a.txt"}));
  auto& m = h.Open();
  m.List1.AddItem("kept");
  // In the single mode Clear and Replace are hidden, so neither press touches the entry put in
  // directly.
  m.KewlButtons6.Press();
  m.KewlButtons3.Press();
  EXPECT_EQ(m.List1.entries(), Names({"kept"}));
}

// The chosen list as plain linear scans would leave it.
struct Reference {
  std::vector<std::string> names;

  // Each name is checked with case-sensitive == against everything listed so far, including names
  // appended earlier in this call, so duplicates in the input collapse to the first.
  void AddUnique(const std::vector<std::string>& str) {
    for (const auto& s : str) {
      bool found = false;
      for (const auto& n : names) found = found || n == s;
      if (!found) names.push_back(s);
    }
  }
  // Every name of the snapshot removes all equal entries, and i advances only past a kept entry,
  // so adjacent duplicates both go: x, a, a, y with snapshot {a} leaves x, y.
  void RemoveNames(const std::vector<std::string>& snapshot) {
    for (const auto& s : snapshot) {
      for (std::size_t i = 0; i < names.size();) {
        if (names[i] == s) {
          names.erase(names.begin() + static_cast<long>(i));
        } else {
          ++i;
        }
      }
    }
  }
};

// What both file lists must show, worked out apart from them: the folder's files that match the
// pattern, in natural order.
std::vector<std::string> Expected(const model::ModelFs& fs, const std::string& folder,
                                  const std::string& pattern) {
  std::vector<std::string> names;
  const listing::Pattern p(pattern);
  for (const auto& n : fs.Files(folder)) {
    if (p.Matches(n)) names.push_back(n);
  }
  std::sort(names.begin(), names.end(), listing::NaturalLess);
  return names;
}

TEST(RandomUse, ThousandsOfActionsKeepTheListsTrue) {
  // A fixed seed makes a failure repeatable, and it is printed with the failing step.
  const unsigned seed = 20261213;
  std::mt19937 rng(seed);
  Harness h;
  const std::vector<std::string> folders = {"C:\\", "C:\\A", "C:\\B", "C:\\A\\Deep", "C:\\Empty"};
  const std::vector<std::string> pool = {"Map.unr", "map.unr", "a.txt", "A.TXT",    "b.txt",
                                         "readme",  "x.ini",   "y.ini", "map2.unr", "map10.unr"};
  for (const auto& f : folders) {
    std::vector<std::string> names;
    for (const auto& n : pool) {
      // Each pool name goes into each folder with chance one half, and C:\Empty gets none.
      if (rng() % 2 && f != "C:\\Empty") names.push_back(n);
    }
    h.fs.AddFiles(f, names);
  }
  const std::vector<std::string> patterns = {"*.*",   "*.txt",       "*.unr",
                                             "*.TXT", "*.ini;*.txt", "*.zz"};
  auto& m = h.Open();
  Reference ref;
  auto pick = [&](std::size_t n) { return static_cast<int>(rng() % n); };
  auto randomSelection = [&](model::ModelSelection& list, std::size_t count) {
    // Every row is set or cleared, selected one time in three, so the old selection is replaced
    // whole.
    for (std::size_t i = 0; i < count; ++i) list.Select(static_cast<int>(i), rng() % 3 == 0);
  };

  for (int step = 0; step < 5000; ++step) {
    const std::string before = ::testing::PrintToString(ref.names);
    const int action = pick(10);
    switch (action) {
      case 0:
        m.Dir1.setPath(folders[static_cast<std::size_t>(pick(folders.size()))]);
        break;
      case 1:
        // What "OK" in the extension dialog does to the pattern.
        m.lblExt.setCaption(patterns[static_cast<std::size_t>(pick(patterns.size()))]);
        m.lstdata.setPattern(m.lblExt.Caption());
        m.filData.setPattern(m.lblExt.Caption());
        break;
      case 2:
        m.Check1.UserClick();
        break;
      case 3:
        randomSelection(m.filData, m.filData.entries().size());
        break;
      case 4:
        randomSelection(m.List1, m.List1.entries().size());
        break;
      case 5:
        // The reference changes only when the button shows, since a hidden one takes no clicks. It
        // reads the selection as it stands before the press, and Press runs either way to check
        // that a hidden button does nothing.
        if (m.KewlButtons4.Visible()) ref.AddUnique(GetSelected(m.filData));
        m.KewlButtons4.Press();
        break;
      case 6:
        if (m.KewlButtons5.Visible()) ref.RemoveNames(GetSelected(m.List1));
        m.KewlButtons5.Press();
        break;
      case 7:
        if (m.KewlButtons3.Visible()) ref.names = GetSelected(m.filData);
        m.KewlButtons3.Press();
        break;
      case 8:
        if (m.KewlButtons6.Visible()) ref.names.clear();
        m.KewlButtons6.Press();
        break;
      case 9:
        // pick(0) would take rng() % 0, so an empty lstdata gets no double click.
        if (m.lstdata.ListCount() > 0) {
          const int row = pick(static_cast<std::size_t>(m.lstdata.ListCount()));
          // A double click appends the row's name without checking for it, so the reference does
          // the same.
          ref.names.emplace_back(m.lstdata.List(row));
          m.lstdata.DoubleClick(row);
        }
        break;
    }
    ASSERT_EQ(m.List1.entries(), ref.names)
        << "seed " << seed << " step " << step << " action " << action << " before " << before;
    // Both file lists must match the filtered listing after every step, in either mode, not only
    // the one that is shown.
    const auto expected = Expected(h.fs, m.Dir1.Path(), m.lblExt.Caption());
    ASSERT_EQ(m.lstdata.entries(), expected) << "step " << step;
    ASSERT_EQ(m.filData.entries(), expected) << "step " << step;
  }
}

}  // namespace
}  // namespace corvane::testing
