// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "logic/harness.h"
#include "ui/view_modes.h"

namespace corvane::testing {
namespace {

// Which of the seven controls that the mode switch shows or hides are visible, compared as one
// value.
struct Visibility {
  bool lstdata, filData, List1, b3, b4, b5, b6;
  bool operator==(const Visibility&) const = default;
};

Visibility Shown(model::ModelMain& m) {
  return {m.lstdata.Visible(),      m.filData.Visible(),      m.List1.Visible(),
          m.KewlButtons3.Visible(), m.KewlButtons4.Visible(), m.KewlButtons5.Visible(),
          m.KewlButtons6.Visible()};
}

// Single mode shows only lstdata. Multi mode hides it and shows filData, the chosen list List1 and
// buttons 3 to 6.
constexpr Visibility kSingle{true, false, false, false, false, false, false};
constexpr Visibility kMulti{false, true, true, true, true, true, true};

class ViewModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are added unsorted; the lists hold them as a.unr, b.unr, notes.txt, which the row
    // indexes below rely on.
    h.fs.AddFiles("C:\\Maps", Names({"b.unr", "a.unr", "notes.txt"}));
    h.fs.AddFiles("C:\\", Names({"root.txt"}));
    h.Open();
  }
  Harness h;
};

TEST_F(ViewModes, OpensInSingleModeAndTheBoxSwitchesBothWays) {
  auto& m = h.main();
  EXPECT_EQ(Shown(m), kSingle);
  // UserClick flips the value between 0 and 1, so a second click returns to single mode.
  m.Check1.UserClick();
  EXPECT_EQ(m.Check1.Value(), 1);
  EXPECT_EQ(Shown(m), kMulti);
  m.Check1.UserClick();
  EXPECT_EQ(Shown(m), kSingle);
}

TEST_F(ViewModes, TickingPointsFilDataAtTheFolderUnderThePatternItHolds) {
  auto& m = h.main();
  // filData was left on another folder and pattern behind the program's back.
  m.filData.setPattern("*.unr");
  m.filData.setPath("C:\\");
  m.Dir1.setPath("C:\\Maps");  // Dir1_Change repoints both lists...
  m.filData.setPath("C:\\");   // ...then filData is moved away again.
  m.filData.setPattern("*.unr");
  // Ticking repoints filData at Dir1's folder but keeps the *.unr pattern filData holds, so
  // notes.txt is left out.
  m.Check1.UserClick();
  EXPECT_EQ(m.filData.Path(), "C:\\Maps");
  EXPECT_EQ(m.filData.Pattern(), "*.unr");
  EXPECT_EQ(m.filData.entries(), Names({"a.unr", "b.unr"}));
}

TEST_F(ViewModes, ChosenListAndSingleListSurviveSwitching) {
  auto& m = h.main();
  m.Dir1.setPath("C:\\Maps");
  m.Check1.UserClick();
  // In the sorted list, rows 2 and 0 are notes.txt and a.unr. Button 4 puts the selected rows into
  // List1, and they end up in row order.
  m.filData.Select(2);
  m.filData.Select(0);
  m.KewlButtons4.Press();
  const auto chosen = m.List1.entries();
  const auto single = m.lstdata.entries();
  // Two clicks leave the view in multi mode again; neither switch clears List1 or refills lstdata.
  m.Check1.UserClick();
  m.Check1.UserClick();
  EXPECT_EQ(m.List1.entries(), chosen);
  EXPECT_EQ(m.List1.entries(), Names({"a.unr", "notes.txt"}));
  EXPECT_EQ(m.lstdata.entries(), single);
  // lblExt keeps the *.* caption the window opened with.
  EXPECT_EQ(m.lblExt.Caption(), "*.*");
  EXPECT_EQ(m.Dir1.Path(), "C:\\Maps");
}

TEST_F(ViewModes, GreyedValueChangesNothing) {
  auto& m = h.main();
  // Value 2 is the greyed state: its Click leaves the mode that was last shown, single here and
  // multi below.
  m.Check1.setValue(2);
  Raise(m.Check1.Click);
  EXPECT_EQ(Shown(m), kSingle);
  m.Check1.setValue(1);
  Raise(m.Check1.Click);
  m.Check1.setValue(2);
  Raise(m.Check1.Click);
  EXPECT_EQ(Shown(m), kMulti);
}

// The window's wiring reads the mode from Check1 and hands it to Create List: the
// single mode appends lstdata, the multi mode writes the chosen list, the greyed
// value asks for no file at all.
TEST_F(ViewModes, CreateListWritesTheListOfTheModeCheck1Shows) {
  auto& m = h.main();
  m.Dir1.setPath("C:\\Maps");
  m.Com1.Answer("C:\\single.txt");
  Raise(m.cmdCreate.Click);
  // Single mode writes lstdata's entries in list order, each ended by CR LF.
  EXPECT_EQ(h.svc.files.files["C:\\single.txt"], "a.unr\r\nb.unr\r\nnotes.txt\r\n");

  m.Check1.UserClick();
  m.List1.AddItem("chosen.unr");
  m.Com1.Answer("C:\\multi.txt");
  Raise(m.cmdCreate.Click);
  EXPECT_EQ(h.svc.files.files["C:\\multi.txt"], "chosen.unr\r\n");

  const std::size_t asked = m.Com1.uses.size();
  m.Check1.setValue(2);
  // With the greyed value no file dialog is opened and no third file is written.
  Raise(m.cmdCreate.Click);
  EXPECT_EQ(m.Com1.uses.size(), asked);
  EXPECT_EQ(h.svc.files.files.size(), 2u);
}

TEST_F(ViewModes, FolderGoneStillSwitchesAndFilDataKeepsItsEntries) {
  auto& m = h.main();
  m.Dir1.setPath("C:\\Maps");
  h.fs.RemoveFolder("C:\\Maps");
  const std::size_t traces = h.svc.log.skipped.size();
  // Switching still toggles visibility even though filData's refresh of the removed folder fails.
  m.Check1.UserClick();
  EXPECT_EQ(Shown(m), kMulti);
  EXPECT_EQ(m.filData.entries(), Names({"a.unr", "b.unr", "notes.txt"}));
  EXPECT_EQ(h.svc.log.skipped.size(), traces + 1);  // the failed refresh left a trace
}

TEST(ViewModeOf, NamesTheModeOfTheTwoValuesAUserGives) {
  model::ModelCheckBox box;
  EXPECT_EQ(ViewModeOf(box), ViewMode::Single);
  box.setValue(1);
  EXPECT_EQ(ViewModeOf(box), ViewMode::Multi);
  box.setValue(2);
  // The greyed value 2 names no mode.
  EXPECT_EQ(ViewModeOf(box), std::nullopt);
}

TEST_F(ViewModes, LabelBesideTheBoxDoesNotSwitch) {
  auto& m = h.main();
  // A mouse press on the label beside the box neither toggles the box nor switches the views.
  Raise(m.Label2.MouseDown, 1, 0, 5, 5);
  EXPECT_EQ(Shown(m), kSingle);
  EXPECT_EQ(m.Check1.Value(), 0);
}

}  // namespace
}  // namespace corvane::testing
