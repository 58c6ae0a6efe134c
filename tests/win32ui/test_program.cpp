// SPDX-License-Identifier: MIT
// The program through its real windows: start, splash, main window, "X" ending the
// message loop with exit code 0; and the typical request end to end, on the folder
// that the registry's 32-bit view names (the test command seeds it).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/program_windows.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"
#include "win32ui/win32_folder_list.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

// The end-to-end test creates its game folder here and then expects the folder list to open on
// exactly this path at start, so the two must name the same folder.
constexpr const char* kGame = "C:\\UnrealTournament";

// Runs the program's message loop after an action posted to it; the loop's exit code,
// or -1 when the program did not end within the time.
int ExitCodeAfter(const std::function<void()>& action) {
  // A timer callback that captures nothing can be passed as a TIMERPROC, so the action waits in
  // this static; a second call replaces any action not yet run.
  static std::function<void()> pending;
  pending = action;
  // A 1 ms thread timer fires only once the loop below is dispatching, so the action runs inside
  // the message loop. The timer is killed first so it fires once, and std::exchange empties the
  // slot before the call, so a later tick finds nothing to run.
  const UINT_PTR act = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (pending) std::exchange(pending, nullptr)();
  });
  // Guards against a program that never quits: after 10 s the loop ends with -1 instead of hanging
  // the test.
  const UINT_PTR timeout = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(-1);
  });
  const int code = RunMessageLoop();
  // Both timers are killed after the loop, so a timeout left over from this call cannot post a
  // quit into a later loop.
  KillTimer(nullptr, act);
  KillTimer(nullptr, timeout);
  return code;
}

// Searches for an exact item text in the list view from the first item on, giving its index or -1.
// The wide copy lives in a local because find.psz points into it during the search.
int RowOf(HWND view, const std::string& name) {
  LVFINDINFOW find{};
  const std::wstring wide = Wide(name);
  find.flags = LVFI_STRING;
  find.psz = wide.c_str();
  return ListView_FindItem(view, -1, &find);
}

HWND Control(FrmMainWindow& main, const char* name) {
  return main.designed().hwnd(name);
}

// Looks up the row by its name in rows() and its position in the list box, so the two must list
// the same folders in the same order. A missing name only records a failure, and the test goes on.
void OpenFolder(FrmMainWindow& main, const std::string& name) {
  const HWND box = Control(main, "Dir1");
  const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  const auto& rows = dynamic_cast<const Win32FolderList&>(main.designed().control("Dir1")).rows();
  for (int row = 0; row < count; ++row) {
    if (rows[static_cast<std::size_t>(row)].name == name) {
      uitest::DoubleClickAt(box, uitest::ListBoxRow(box, row));
      return;
    }
  }
  ADD_FAILURE() << "no folder " << name;
}

// Answers the Save As dialog with a path, and the question whether to replace an
// existing file with Yes.
void AnswerSaveAs(HWND dialog, const std::string& path, bool confirmReplace) {
  // Uses the dialog's box with id 0x47c, or the Edit window inside it when it has one. When the
  // dialog has no such box, the control with id 0x480 takes the text.
  HWND box = GetDlgItem(dialog, 0x47c);
  if (HWND edit = uitest::FindChild(box, L"Edit")) box = edit;
  if (!box) box = GetDlgItem(dialog, 0x480);
  uitest::TypeInto(box, Wide(path));
  uitest::PressButton(dialog, IDOK);
  if (!confirmReplace) return;
  // The replace question is sought among the shown windows of the dialog's own thread, by dialog
  // class, with the Save As window itself left out. Polling 200 times at 20 ms allows about 4 s.
  const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
  for (int tries = 0; tries < 200; ++tries) {
    if (HWND question = uitest::FindShown(thread, L"", L"#32770", dialog)) {
      // Waits 100 ms after the question appears before its Yes is pressed.
      Sleep(100);
      uitest::PressButton(question, IDYES);
      return;
    }
    Sleep(20);
  }
  ADD_FAILURE() << "the question whether to replace " << path << " never showed";
}

}  // namespace

TEST(Program, SplashThenMainWindowThenXEndsWithExitCodeZero) {
  SystemProgram program;
  program.app.Start();
  // Start shows only the splash, and the main window is created only when the splash is clicked.
  uitest::Pump();
  ASSERT_NE(program.windows.splash(), nullptr);
  EXPECT_TRUE(IsWindowVisible(program.windows.splash()->hwnd()));
  EXPECT_EQ(program.windows.main(), nullptr);
  uitest::Click(program.windows.splash()->hwnd());
  ASSERT_NE(program.windows.main(), nullptr);
  EXPECT_TRUE(IsWindowVisible(program.windows.main()->hwnd()));
  EXPECT_FALSE(IsWindowVisible(program.windows.splash()->hwnd()));
  const HWND x = Control(*program.windows.main(), "KewlButtons1");
  EXPECT_EQ(ExitCodeAfter([x] { uitest::Click(x); }), 0);
  EXPECT_TRUE(program.app.Ended());
}

TEST(Program, ClosingTheMainWindowFromOutsideEndsTheProgram) {
  SystemProgram program;
  program.app.Start();
  program.app.Show(WindowName::frmMain);
  const HWND main = program.windows.main()->hwnd();
  // Closes the window from outside with WM_CLOSE rather than through the X button, and expects the
  // same exit code.
  EXPECT_EQ(ExitCodeAfter([main] { PostMessageW(main, WM_CLOSE, 0, 0); }), 0);
  EXPECT_TRUE(program.app.Ended());
}

TEST(Program, HelpOpensAndAClickInItsTextHidesIt) {
  SystemProgram program;
  program.app.Start();
  program.app.Show(WindowName::frmMain);
  uitest::Click(Control(*program.windows.main(), "KewlButtons7"));
  ASSERT_NE(program.windows.help(), nullptr);
  const HWND help = program.windows.help()->hwnd();
  EXPECT_TRUE(IsWindowVisible(help));
  const HWND text = program.windows.help()->designed().hwnd("Text1");
  // rfind with position 0 checks that the text begins with "Corvane".
  EXPECT_EQ(uitest::Text(text).rfind("Corvane", 0), 0u);
  EXPECT_FALSE(GetWindowLongW(text, GWL_STYLE) & ES_READONLY);
  uitest::Click(text);
  EXPECT_FALSE(IsWindowVisible(help));
}

// The typical request, as a user meets it.
TEST(EndToEnd, TypicalRequestInBothModes) {
  const std::string game = kGame;
  CreateDirectoryW(Wide(game).c_str(), nullptr);
  CreateDirectoryW(Wide(game + "\\Maps").c_str(), nullptr);
  // Maps gets five files, four of them .unr; System.ini sits in the game folder itself. The counts
  // checked below come from these: 1 at the start, 5 in Maps, 4 after the filter.
  for (const char* name :
       {"DM-Deck16.unr", "CTF-Face.unr", "readme.txt", "DM-Map10.unr", "DM-map2.unr"}) {
    uitest::Touch(game + "\\Maps\\" + name);
  }
  uitest::Touch(game + "\\System.ini");
  TempFolder out;
  const std::string target = out / "maps.txt";

  SystemProgram program;
  program.app.Start();
  uitest::Click(program.windows.splash()->hwnd());
  FrmMainWindow& main = *program.windows.main();
  MainControls& c = main.controls();
  // The program starts on the folder that the registry names, which must be kGame.
  ASSERT_EQ(c.Dir1.Path(), game);
  EXPECT_EQ(c.lstdata.ListCount(), 1);  // System.ini

  OpenFolder(main, "Maps");
  ASSERT_EQ(c.Dir1.Path(), game + "\\Maps");
  EXPECT_EQ(c.lstdata.ListCount(), 5);

  // "Choose Extension", unr typed, "OK".
  uitest::Click(Control(main, "cmdAdd"));
  ASSERT_NE(program.windows.ext(), nullptr);
  const HWND typed = program.windows.ext()->designed().hwnd("txtExtExt");
  SetFocus(typed);
  uitest::TypeInto(typed, L"unr");
  uitest::Click(program.windows.ext()->designed().hwnd("KewlButtons2"));
  uitest::Pump();
  EXPECT_EQ(program.windows.ext(), nullptr);
  EXPECT_EQ(c.lblExt.Caption(), "*.unr");
  // The *.unr filter leaves out readme.txt, so five names become four.
  EXPECT_EQ(c.lstdata.ListCount(), 4);

  // Multi mode, every name selected, ">".
  uitest::Click(Control(main, "Check1"));
  const HWND filData = Control(main, "filData");
  ASSERT_TRUE(IsWindowVisible(filData));
  uitest::PressKey(filData, 'A', true);
  uitest::Click(Control(main, "KewlButtons4"));
  uitest::Pump();
  ASSERT_EQ(c.List1.ListCount(), 4);
  EXPECT_EQ(ListView_GetItemCount(Control(main, "List1")), 4);

  // "Create List" writes the chosen names.
  {
    // The watcher is armed before the click because the Save As dialog appears during it. join
    // waits for the answer, and found tells whether the dialog ever showed.
    uitest::WhenShown answer(L"Save As", [&](HWND dialog) { AnswerSaveAs(dialog, target, false); });
    uitest::Click(Control(main, "cmdCreate"));
    answer.join();
    EXPECT_TRUE(answer.found());
  }
  // Ignores case and compares runs of digits as numbers, which puts DM-map2 before DM-Map10. Each
  // name, the last one too, ends in CRLF.
  const std::string chosen = "CTF-Face.unr\r\nDM-Deck16.unr\r\nDM-map2.unr\r\nDM-Map10.unr\r\n";
  EXPECT_EQ(uitest::ReadFile(target), chosen);

  // The single mode appends the names shown to the same file.
  uitest::Click(Control(main, "Check1"));
  ASSERT_TRUE(IsWindowVisible(Control(main, "lstdata")));
  EXPECT_GE(RowOf(Control(main, "lstdata"), "DM-Deck16.unr"), 0);
  {
    uitest::WhenShown answer(L"Save As", [&](HWND dialog) { AnswerSaveAs(dialog, target, true); });
    uitest::Click(Control(main, "cmdCreate"));
    answer.join();
  }
  EXPECT_EQ(uitest::ReadFile(target), chosen + chosen);

  const HWND x = Control(main, "KewlButtons1");
  EXPECT_EQ(ExitCodeAfter([x] { uitest::Click(x); }), 0);
}
