// SPDX-License-Identifier: MIT
// What both toolkits read from the design: the modes' controls, the key bindings,
// the names a screen reader gives, and the twips-to-pixels rounding.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/design.h"
#include "ui/key_bindings.h"
#include "ui/view_modes.h"

namespace corvane::testing {
namespace {

TEST(ModeTable, AgreesWithTheDesignsStartStateInTheSingleMode) {
  const WindowDesign& design = frmMainDesign();
  std::set<std::string_view> inTable;
  for (const ModeControl& row : kModeControls) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(inTable.insert(row.name).second) << "listed twice";
    EXPECT_NE(row.single, row.multi) << "a row is for a control of one mode only";
    EXPECT_EQ(design.control(row.name).visible, row.ShownIn(ViewMode::Single));
  }
  // Everything else shows in both modes, so it shows at the start; the save dialog
  // has no window of its own.
  for (const ControlDesign& control : design.controls) {
    if (inTable.count(control.name) || control.kind == ControlKind::CommonDialog) continue;
    EXPECT_TRUE(control.visible) << control.name;
  }
  EXPECT_EQ(inTable, (std::set<std::string_view>{"lstdata", "filData", "List1", "KewlButtons3",
                                                 "KewlButtons4", "KewlButtons5", "KewlButtons6"}));
}

TEST(KeyBindings, NameControlsAndButtonsOfTheMainWindow) {
  const WindowDesign& design = frmMainDesign();
  for (const KeyBinding& binding : kKeyBindings) {
    if (!binding.control.empty()) {
      EXPECT_EQ(design.control(binding.control).kind, binding.kind);
    }
    if (binding.action == KeyAction::ClickButton) {
      EXPECT_EQ(design.control(binding.target).kind, ControlKind::Button);
    }
  }
}

TEST(KeyBindings, FindTheBindingOfAKeyOnAControl) {
  struct Case {
    ControlKind kind;
    std::string_view control;
    Key key;
    bool ctrl;
    std::optional<KeyAction> action;
  };
  using K = ControlKind;
  const Case cases[] = {
      {K::ListBox, "List1", Key::Delete, false, KeyAction::ClickButton},
      {K::ListBox, "", Key::Delete, false, std::nullopt},  // only the chosen list
      {K::ListBox, "List1", Key::Delete, true, std::nullopt},
      {K::ListBox, "List1", Key::A, true, KeyAction::SelectAll},
      {K::FileList, "filData", Key::A, true, KeyAction::SelectAll},
      {K::FileList, "lstdata", Key::A, false, std::nullopt},
      {K::FileList, "lstdata", Key::Enter, false, KeyAction::DoubleClick},
      {K::FolderList, "Dir1", Key::Enter, false, KeyAction::DoubleClick},
      {K::FolderList, "Dir1", Key::Delete, false, std::nullopt},
      {K::TextBox, "txtExtExt", Key::Enter, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const KeyBinding* found = FindKeyBinding(c.kind, c.control, c.key, c.ctrl);
    ASSERT_EQ(found != nullptr, c.action.has_value()) << c.control;
    if (found) {
      EXPECT_EQ(found->action, *c.action) << c.control;
    }
  }
  EXPECT_EQ(FindKeyBinding(K::ListBox, "List1", Key::Delete, false)->target, "KewlButtons5");
}

TEST(Pixels, TwipsToTheNearestPixel) {
  const std::pair<int, int> cases[] = {{0, 0},      {7, 0},      {8, 1},    {15, 1},
                                       {8625, 575}, {5385, 359}, {262, 17}, {-15, -1}};
  for (const auto& [twips, pixels] : cases) EXPECT_EQ(Pixels(twips), pixels) << twips;
}

TEST(AccessibleName, CaptionWithoutAccessKeysElseTheRoleOrWhatTheWindowShows) {
  struct Case {
    const WindowDesign& window;
    std::string_view control;
    std::string name;
  };
  const Case cases[] = {
      {frmMainDesign(), "cmdAdd", "Choose Extension"},
      {frmMainDesign(), "KewlButtons4", ">"},
      {frmMainDesign(), "Check1", "Multi File Selection"},
      {frmMainDesign(), "drvList", "Drives"},
      {frmMainDesign(), "Dir1", "Folders"},
      {frmMainDesign(), "lstdata", "Files"},
      {frmMainDesign(), "List1", "Chosen files"},
      {frmExtDesign(), "txtExtExt", "Extension"},
      {Form1Design(), "Text1", "Help text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccessibleName(c.window, c.window.control(c.control)), c.name) << c.control;
  }
}

}  // namespace
}  // namespace corvane::testing
