// SPDX-License-Identifier: MIT
// What both toolkits read from the design: the modes' controls, the key bindings,
// the names a screen reader gives, and the twips-to-pixels rounding.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "ui/design.h"
#include "ui/key_bindings.h"
#include "ui/view_modes.h"

namespace corvane::testing {
namespace {

// Checks kModeControls against the design: each name appears once, each row is for one mode only,
// and the design's start visibility equals whether the row shows in the single mode.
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
  // Exactly these seven controls change with the mode: the two file lists, the chosen list and the
  // four buttons that work on it.
  EXPECT_EQ(inTable, (std::set<std::string_view>{"lstdata", "filData", "List1", "KewlButtons3",
                                                 "KewlButtons4", "KewlButtons5", "KewlButtons6"}));
}

TEST(KeyBindings, NameControlsAndButtonsOfTheMainWindow) {
  const WindowDesign& design = frmMainDesign();
  // A binding that names a control must agree with the design on its kind, and a binding that
  // clicks a button must point at a Button.
  for (const KeyBinding& binding : kKeyBindings) {
    if (!binding.control.empty()) {
      EXPECT_EQ(design.control(binding.control).kind, binding.kind);
    }
    if (binding.action == KeyAction::ClickButton ||
        binding.action == KeyAction::ClickButtonThenSelectCurrent) {
      EXPECT_EQ(design.control(binding.target).kind, ControlKind::Button);
    }
  }
}

TEST(WindowKeyBindings, NameWindowsAndTheirButtons) {
  for (const WindowKeyBinding& binding : kWindowKeyBindings) {
    const WindowDesign* window = nullptr;
    // The loop keeps the last design whose name matches, and null if none does.
    for (const WindowDesign* design :
         {&frmMainDesign(), &frmExtDesign(), &Form1Design(), &frmSplashDesign()}) {
      if (design->name == binding.window) window = design;
    }
    ASSERT_NE(window, nullptr) << binding.window;
    if (binding.action == WindowKeyAction::ClickButton) {
      EXPECT_EQ(window->control(binding.target).kind, ControlKind::Button);
    }
  }
}

TEST(WindowKeyBindings, SplashGoesOnByEnterAndSpaceOnlyDialogKeysAsUsual) {
  struct Case {
    std::string_view window;
    Key key;
    std::optional<WindowKeyAction> action;
    std::string_view target;
  };
  // Each row names the expected action, or none. On the splash only Enter and Space go on, and
  // frmExt maps Enter to KewlButtons2 and Escape to KewlButtons1.
  const Case cases[] = {
      {"frmSplash", Key::Enter, WindowKeyAction::Continue, ""},
      {"frmSplash", Key::Space, WindowKeyAction::Continue, ""},
      {"frmSplash", Key::Escape, std::nullopt, ""},
      {"frmSplash", Key::A, std::nullopt, ""},
      {"frmSplash", Key::Delete, std::nullopt, ""},
      {"frmExt", Key::Enter, WindowKeyAction::ClickButton, "KewlButtons2"},
      {"frmExt", Key::Escape, WindowKeyAction::ClickButton, "KewlButtons1"},
      {"frmExt", Key::Space, std::nullopt, ""},
      {"Form1", Key::Escape, WindowKeyAction::Close, ""},
      {"Form1", Key::Enter, std::nullopt, ""},  // a line break in the help text
      {"frmMain", Key::Escape, std::nullopt, ""},
      {"frmMain", Key::Enter, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const WindowKeyBinding* found = FindWindowKeyBinding(c.window, c.key);
    // A binding must be found exactly when an action is expected; int(c.key) prints the key as a
    // number.
    ASSERT_EQ(found != nullptr, c.action.has_value()) << c.window << " " << int(c.key);
    if (!found) continue;
    EXPECT_EQ(found->action, *c.action) << c.window;
    EXPECT_EQ(found->target, c.target) << c.window;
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
  // In these cases Delete acts only on List1 and only without Ctrl, clicking KewlButtons5 then
  // selecting the current row. Ctrl+A selects all in List1 and filData but not lstdata, and Enter
  // double-clicks in lstdata and Dir1.
  const Case cases[] = {
      {K::ListBox, "List1", Key::Delete, false, KeyAction::ClickButtonThenSelectCurrent},
      {K::Button, "cmdCreate", Key::Enter, false, KeyAction::Press},
      {K::Button, "KewlButtons4", Key::Enter, false, KeyAction::Press},
      {K::Button, "cmdCreate", Key::Space, false, std::nullopt},  // the toolkit's own
      {K::ListBox, "", Key::Delete, false, std::nullopt},         // only the chosen list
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
  // The target is read through the pointer; the case list above already asserts that this binding
  // exists.
  EXPECT_EQ(FindKeyBinding(K::ListBox, "List1", Key::Delete, false)->target, "KewlButtons5");
}

TEST(Pixels, TwipsToTheNearestPixel) {
  // The cases fit 15 twips to a pixel, rounded to the nearest: 7 is 0.47 pixel and gives 0, 8 is
  // 0.53 and gives 1, 262 is 17.47 and gives 17, and -15 gives -1.
  const std::pair<int, int> cases[] = {{0, 0},      {7, 0},      {8, 1},    {15, 1},
                                       {8625, 575}, {5385, 359}, {262, 17}, {-15, -1}};
  for (const auto& [twips, pixels] : cases) EXPECT_EQ(Pixels(twips), pixels) << twips;
}

TEST(CaptionRoom, TheBoxUpToTheControlThatStandsOverItFromTheRight) {
  const WindowDesign& main = frmMainDesign();
  // Label2 gets 1440 twips, written as the difference of two design positions.
  EXPECT_EQ(CaptionRoom(main, main.control("Label2")), 5280 - 3840);  // "Add Selection"
  EXPECT_EQ(CaptionRoom(main, main.control("lblMove")), 675);
  EXPECT_EQ(CaptionRoom(main, main.control("cmdAdd")), 2655);
  EXPECT_EQ(CaptionRoom(main, main.control("lblExt")), 735);
  const WindowDesign& ext = frmExtDesign();
  EXPECT_EQ(CaptionRoom(ext, ext.control("Label1")), 2220);
  // The tip's box runs past the dialog's edge, as designed; nothing stands over it.
  EXPECT_EQ(CaptionRoom(ext, ext.control("Label2")), 4095);
}

TEST(AccessibleName, CaptionWithoutAccessKeysElseTheRoleOrWhatTheWindowShows) {
  struct Case {
    const WindowDesign& window;
    std::string_view control;
    std::string name;
  };
  // Each row pairs a control with the name a screen reader must give it: the caption where it has
  // one, else the role or what the window shows, as Dir1 gives Folders.
  const Case cases[] = {
      {frmMainDesign(), "cmdAdd", "Choose Extension"},
      {frmMainDesign(), "KewlButtons1", "Close"},
      {frmMainDesign(), "KewlButtons2", "Minimise"},
      {frmMainDesign(), "KewlButtons4", "Add selected files to the chosen list"},
      {frmMainDesign(), "KewlButtons5", "Remove selected files from the chosen list"},
      {frmMainDesign(), "KewlButtons7", "Help"},
      {frmExtDesign(), "KewlButtons2", "OK"},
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
