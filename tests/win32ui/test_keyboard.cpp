// SPDX-License-Identifier: MIT
// The keyboard through the real windows: where the focus is when a window shows, the
// whole Tab cycle of each window (the design tables' order; labels and hidden
// controls never take the focus), and the focus staying in the list a key acted on.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"
#include "ui.h"
#include "win32ui/child_control.h"
#include "win32ui/layout.h"
#include "win32ui/program_windows.h"
#include "win32ui/system_program.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

using Names = std::vector<std::string>;

// The controls in the focus, by their design names, in the order Tab visits them.
const Names kSingleMode{"cmdAdd",  "KewlButtons1", "KewlButtons2", "drvList",     "Dir1",
                        "lstdata", "cmdCreate",    "Check1",       "KewlButtons7"};
const Names kMultiMode{"cmdAdd",       "KewlButtons1", "KewlButtons2", "drvList",     "Dir1",
                       "cmdCreate",    "KewlButtons3", "List1",        "Check1",      "filData",
                       "KewlButtons4", "KewlButtons5", "KewlButtons6", "KewlButtons7"};
const Names kExtension{"txtExtExt", "KewlButtons1", "KewlButtons2"};

// The design name of the control holding the focus (or holding the window that does,
// as a combo box holds its parts).
std::string Focused(const TopWindow& window) {
  const HWND focus = GetFocus();
  if (!focus) return "<nothing>";
  for (HWND at = focus; at && at != window.hwnd(); at = GetParent(at)) {
    if (ChildControl* child = window.ChildOf(at)) return std::string(child->design().name);
  }
  return "<outside the window>";
}

void PressTab(bool shift) {
  const HWND focus = GetFocus();
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
  uitest::Pump();
  state[VK_SHIFT] = state[VK_LSHIFT] = 0;
  SetKeyboardState(state);
}

// Tab once round from the first control, then Shift+Tab once round back: the names
// in the focus after each press.
void ExpectTabCycle(const TopWindow& window, const Names& cycle) {
  ASSERT_EQ(Focused(window), cycle.front());
  Names forward;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    PressTab(false);
    forward.push_back(Focused(window));
  }
  Names expected(cycle.begin() + 1, cycle.end());
  expected.push_back(cycle.front());
  EXPECT_EQ(forward, expected);
  Names backward;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    PressTab(true);
    backward.push_back(Focused(window));
  }
  expected.clear();
  for (std::size_t i = 1; i <= cycle.size(); ++i) {
    expected.push_back(cycle[(cycle.size() - i) % cycle.size()]);
  }
  EXPECT_EQ(backward, expected);
}

struct Started {
  Started() {
    program.app.Start();
    uitest::Click(program.windows.splash()->hwnd());
    uitest::Pump();
  }
  FrmMainWindow& main() { return *program.windows.main(); }
  MainControls& c() { return main().controls(); }
  HWND hwnd(const char* name) { return main().designed().hwnd(name); }
  SystemProgram program;
};

}  // namespace

TEST(Keyboard, TheFocusStartsOnTheFirstControlAndTabVisitsTheTablesOrder) {
  Started s;
  ASSERT_EQ(s.c().Check1.Value(), 0);
  {
    SCOPED_TRACE("single mode");
    ExpectTabCycle(s.main(), kSingleMode);
  }
  uitest::Click(s.hwnd("Check1"));
  ASSERT_EQ(s.c().Check1.Value(), 1);
  SetFocus(s.hwnd("cmdAdd"));
  {
    SCOPED_TRACE("multi mode");
    ExpectTabCycle(s.main(), kMultiMode);
  }

  uitest::Click(s.hwnd("cmdAdd"));
  ASSERT_NE(s.program.windows.ext(), nullptr);
  uitest::Pump();
  {
    SCOPED_TRACE("Extension");
    ExpectTabCycle(*s.program.windows.ext(), kExtension);
  }

  uitest::Click(s.hwnd("KewlButtons7"));
  ASSERT_NE(s.program.windows.help(), nullptr);
  uitest::Pump();
  // Its one control; Tab in it is typed into the text.
  EXPECT_EQ(Focused(*s.program.windows.help()), "Text1");
}

// The main window comes back to the control that had the focus when it went.
TEST(Keyboard, TheFocusComesBackWithTheWindow) {
  Started s;
  SetFocus(s.hwnd("Dir1"));
  s.program.windows.Show(WindowName::frmMain);  // already shown: nothing moves
  EXPECT_EQ(Focused(s.main()), "Dir1");
  uitest::Click(s.hwnd("KewlButtons7"));
  ASSERT_NE(s.program.windows.help(), nullptr);
  uitest::Pump();
  EXPECT_EQ(Focused(*s.program.windows.help()), "Text1");
  s.program.windows.Show(WindowName::frmMain);
  uitest::Pump();
  EXPECT_EQ(Focused(s.main()), "KewlButtons7");  // the click took it there
}

// Alt+> in the file list and Delete in the chosen list act through the buttons, and
// leave the focus where the key was pressed.
TEST(Keyboard, KeysOnAListKeepTheFocusInIt) {
  TempFolder folder;
  for (const char* name : {"a.unr", "b.unr", "c.unr"}) folder.AddFile(name);
  Started s;
  uitest::Click(s.hwnd("Check1"));
  s.c().Dir1.setPath(folder.path());
  uitest::Pump();
  ASSERT_EQ(s.c().filData.ListCount(), 3);

  const HWND files = s.hwnd("filData");
  uitest::PressKey(files, 'A', true);
  PostMessageW(files, WM_SYSCHAR, L'>', 1 << 29);
  uitest::Pump();
  EXPECT_EQ(s.c().List1.ListCount(), 3);
  EXPECT_EQ(Focused(s.main()), "filData");

  const HWND chosen = s.hwnd("List1");
  uitest::ClickAt(chosen, uitest::ListViewRow(chosen, 1));
  uitest::PressKey(chosen, VK_DELETE);
  EXPECT_EQ(s.c().List1.ListCount(), 2);
  EXPECT_EQ(Focused(s.main()), "List1");

  uitest::PressKey(chosen, 'A', true);
  PostMessageW(chosen, WM_SYSCHAR, L'<', 1 << 29);
  uitest::Pump();
  EXPECT_EQ(s.c().List1.ListCount(), 0);
  EXPECT_EQ(Focused(s.main()), "List1");
}
