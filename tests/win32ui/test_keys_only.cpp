// SPDX-License-Identifier: MIT
// The program for a user without a mouse: the splash in the taskbar and passed with
// Enter or Space, Enter on a focused button, Enter and Esc in the dialogs, the focus
// always somewhere that shows it, back where it was after a minimise; and the whole
// way from the splash to a written list with keys alone. Keys go to the control with
// the focus, as the keyboard sends them: never a mouse message.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "ui.h"
#include "win32ui/child_control.h"
#include "win32ui/program_windows.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

void SetModifiers(bool ctrl, bool shift) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

// A key pressed and released where the focus is; fails when nothing has the focus.
void PressKey(UINT virtualKey, bool ctrl = false, bool shift = false) {
  const HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr) << "no window has the keyboard focus";
  SetModifiers(ctrl, shift);
  PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
  PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
  uitest::Pump();
  SetModifiers(false, false);
}

// Characters typed where the focus is.
void Type(const std::wstring& text) {
  const HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr) << "no window has the keyboard focus";
  for (wchar_t character : text) PostMessageW(focus, WM_CHAR, character, 1);
  uitest::Pump();
}

std::string Focused(const TopWindow& window) {
  const HWND focus = GetFocus();
  if (!focus) return "<nothing>";
  if (focus == window.hwnd()) return "<the window itself>";
  for (HWND at = focus; at && at != window.hwnd(); at = GetParent(at)) {
    if (ChildControl* child = window.ChildOf(at)) return std::string(child->design().name);
  }
  return "<outside the window>";
}

// Tab until a control has the focus; fails after a whole round without it.
void TabTo(const TopWindow& window, const std::string& name) {
  for (int i = 0; i < 20 && Focused(window) != name; ++i) PressKey(VK_TAB);
  ASSERT_EQ(Focused(window), name);
}

struct Started {
  Started() {
    program.app.Start();
    uitest::Pump();
    PressKey(VK_RETURN);
  }
  FrmMainWindow& main() { return *program.windows.main(); }
  MainControls& c() { return main().controls(); }
  HWND hwnd(const char* name) { return main().designed().hwnd(name); }
  SystemProgram program;
};

}  // namespace

// A window of its own in the taskbar and in Alt+Tab, which Enter and Space pass and
// no other key does; its accessible name says so.
TEST(KeysOnly, TheSplashIsInTheTaskbarAndEnterOrSpacePassesIt) {
  for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>(VK_SPACE)}) {
    SCOPED_TRACE(key);
    SystemProgram program;
    program.app.Start();
    uitest::Pump();
    ASSERT_NE(program.windows.splash(), nullptr);
    const HWND splash = program.windows.splash()->hwnd();
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(splash, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(splash, GW_OWNER), nullptr);  // an owned window has no button
    EXPECT_EQ(GetFocus(), splash);
    for (UINT other : {static_cast<UINT>('A'), static_cast<UINT>(VK_ESCAPE),
                       static_cast<UINT>(VK_TAB), static_cast<UINT>(VK_DOWN)}) {
      PressKey(other);
      EXPECT_EQ(program.windows.main(), nullptr) << "key " << other;
    }
    PressKey(key);
    ASSERT_NE(program.windows.main(), nullptr);
    EXPECT_TRUE(IsWindowVisible(program.windows.main()->hwnd()));
  }
}

// Enter on a focused button presses it, the owner-drawn ones too; Space still does.
TEST(KeysOnly, EnterOrSpaceOnAFocusedButtonPressesIt) {
  for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>(VK_SPACE)}) {
    SCOPED_TRACE(key);
    Started s;
    ASSERT_NE(s.program.windows.main(), nullptr);
    TabTo(s.main(), "KewlButtons7");
    PressKey(key);
    ASSERT_NE(s.program.windows.help(), nullptr);
    EXPECT_TRUE(IsWindowVisible(s.program.windows.help()->hwnd()));
  }
}

// In the extension dialog Enter is "OK" and Esc "Cancel", from the typed text as from
// a button; Esc closes Help.
TEST(KeysOnly, EnterAndEscAnswerTheExtensionDialogAndEscClosesHelp) {
  Started s;
  ASSERT_NE(s.program.windows.main(), nullptr);
  ASSERT_EQ(Focused(s.main()), "cmdAdd");
  PressKey(VK_RETURN);
  ASSERT_NE(s.program.windows.ext(), nullptr);
  ASSERT_EQ(Focused(*s.program.windows.ext()), "txtExtExt");
  Type(L"unr");
  PressKey(VK_RETURN);
  EXPECT_EQ(s.program.windows.ext(), nullptr);
  EXPECT_EQ(s.c().lblExt.Caption(), "*.unr");

  PressKey(VK_RETURN);  // the focus came back to "Choose Extension"
  ASSERT_NE(s.program.windows.ext(), nullptr);
  Type(L"txt");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(s.program.windows.ext(), nullptr);
  EXPECT_EQ(s.c().lblExt.Caption(), "*.unr");
  PressKey(VK_RETURN);
  ASSERT_NE(s.program.windows.ext(), nullptr);
  PressKey(VK_TAB);
  ASSERT_EQ(Focused(*s.program.windows.ext()), "KewlButtons1");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(s.program.windows.ext(), nullptr);

  TabTo(s.main(), "KewlButtons7");
  PressKey(VK_RETURN);
  ASSERT_NE(s.program.windows.help(), nullptr);
  const HWND help = s.program.windows.help()->hwnd();
  ASSERT_EQ(Focused(*s.program.windows.help()), "Text1");
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(s.program.windows.help() == nullptr || !IsWindowVisible(help));
}

// A list without a current row takes one when it takes the focus: the first row in
// sight, not selected.
TEST(KeysOnly, AListTakingTheFocusGetsACurrentRow) {
  TempFolder folder;
  for (const char* name : {"a.unr", "b.unr", "c.unr"}) folder.AddFile(name);
  Started s;
  ASSERT_NE(s.program.windows.main(), nullptr);
  s.c().Dir1.setPath(folder.path());
  uitest::Pump();
  const HWND files = s.hwnd("lstdata");
  ASSERT_EQ(ListView_GetNextItem(files, -1, LVNI_FOCUSED), -1);
  TabTo(s.main(), "lstdata");
  EXPECT_EQ(ListView_GetNextItem(files, -1, LVNI_FOCUSED), 0);
  EXPECT_EQ(ListView_GetSelectedCount(files), 0u);
}

// Changes of colour along the top row of a control's pixels: many where a dotted
// focus rectangle runs, few along a solid frame. -1 where the display gives no pixels.
int ChangesAlongTheTop(HWND control) {
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  uitest::Pump();
  RECT client;
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  int changes = 0;
  COLORREF previous = GetPixel(dc, 0, 0);
  if (previous == CLR_INVALID) changes = -1;
  for (int x = 1; changes >= 0 && x < client.right; ++x) {
    const COLORREF at = GetPixel(dc, x, 0);
    if (at != previous) ++changes;
    previous = at;
  }
  ReleaseDC(control, dc);
  return changes;
}

// The box-only check box draws its focus round the box: no caption of its own to be
// cut, and a focus that shows.
TEST(KeysOnly, TheCheckBoxShowsItsFocusWithoutACaption) {
  Started s;
  ASSERT_NE(s.program.windows.main(), nullptr);
  const HWND box = s.hwnd("Check1");
  EXPECT_EQ(uitest::Text(box), "");
  const int unfocused = ChangesAlongTheTop(box);
  if (unfocused < 0) GTEST_SKIP() << "this display gives no pixels back (GetPixel)";
  TabTo(s.main(), "Check1");
  const int focused = ChangesAlongTheTop(box);
  EXPECT_GE(focused, unfocused + 4) << "no dotted focus rectangle on the box";
}

// Minimise with "-" from the keyboard, restore from outside: the focus is back on "-".
TEST(KeysOnly, MinimiseThenRestoreGivesTheFocusBack) {
  Started s;
  ASSERT_NE(s.program.windows.main(), nullptr);
  TabTo(s.main(), "KewlButtons2");
  PressKey(VK_SPACE);
  uitest::Pump();
  ASSERT_TRUE(IsIconic(s.main().hwnd()));
  // As the taskbar restores it.
  SendMessageW(s.main().hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  SetForegroundWindow(s.main().hwnd());
  uitest::Pump();
  ASSERT_FALSE(IsIconic(s.main().hwnd()));
  EXPECT_EQ(Focused(s.main()), "KewlButtons2");

  TabTo(s.main(), "Dir1");
  ShowWindow(s.main().hwnd(), SW_MINIMIZE);
  uitest::Pump();
  ShowWindow(s.main().hwnd(), SW_RESTORE);
  uitest::Pump();
  EXPECT_EQ(Focused(s.main()), "Dir1");
}

// From the splash to a written list with the keyboard alone: Enter on the splash,
// "Choose Extension" and an extension typed, multi mode with Space, every name with
// Ctrl+A and Alt+>, then "Create List", a path typed into Save As and Enter. The
// program opens at the game's folder (the test command names it in the registry),
// where this test puts two files of an extension of its own.
TEST(KeysOnly, FromTheSplashToAWrittenListWithKeysAlone) {
  const std::string game = "C:\\UnrealTournament";
  CreateDirectoryW(Wide(game).c_str(), nullptr);
  for (const char* name : {"DM-Deck16.kbd", "CTF-Face.kbd"}) uitest::Touch(game + "\\" + name);
  TempFolder out;
  const std::string target = out / "keys.txt";

  Started s;
  ASSERT_NE(s.program.windows.main(), nullptr) << "Enter did not pass the splash";
  FrmMainWindow& main = s.main();
  ASSERT_EQ(s.c().Dir1.Path(), game);

  ASSERT_EQ(Focused(main), "cmdAdd");
  PressKey(VK_SPACE);
  ASSERT_NE(s.program.windows.ext(), nullptr);
  Type(L"kbd");
  PressKey(VK_RETURN);
  ASSERT_EQ(s.program.windows.ext(), nullptr);
  ASSERT_EQ(s.c().lstdata.ListCount(), 2);

  TabTo(main, "Check1");
  PressKey(VK_SPACE);
  ASSERT_EQ(s.c().Check1.Value(), 1);
  TabTo(main, "filData");
  PressKey('A', true);
  {
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_SYSCHAR, L'>', 1 << 29);
    uitest::Pump();
  }
  ASSERT_EQ(s.c().List1.ListCount(), 2);

  TabTo(main, "cmdCreate");
  bool typed = false;
  uitest::WhenShown answer(L"Save As", [&](HWND dialog) {
    // The file name box has the focus when the dialog opens: type there, then Enter.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    const HWND box = info.hwndFocus;
    ASSERT_NE(box, nullptr) << "nothing in Save As has the focus";
    const std::wstring path = Wide(target);
    SendMessageW(box, EM_SETSEL, 0, -1);
    for (wchar_t character : path) PostMessageW(box, WM_CHAR, character, 1);
    Sleep(200);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(box, WM_KEYUP, VK_RETURN, 0xC0000001);
    typed = true;
  });
  PressKey(VK_RETURN);
  answer.join();
  ASSERT_TRUE(typed) << "Save As never showed";
  EXPECT_EQ(uitest::ReadFile(target), "CTF-Face.kbd\r\nDM-Deck16.kbd\r\n");
  for (const char* name : {"DM-Deck16.kbd", "CTF-Face.kbd"}) {
    DeleteFileW(Wide(game + "\\" + name).c_str());
  }
}
