// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/frm_main.h"
#include "logic/harness.h"
#include "shared/form_move.h"

namespace corvane::testing {
namespace {

using W = WindowName;

// Button 0 stands for the splash's Press: a key or a screen reader's action.
TEST(Start, OnlyTheSplashUntilAPressOfAnyButtonOrAKey) {
  // A fresh Harness for each pass keeps one button's splash state out of the next; 1, 2 and 4 go
  // through PressSplash, and 0 goes through PressSplashByKey.
  for (int button : {1, 2, 4, 0}) {
    Harness h;
    h.app.Start();
    EXPECT_TRUE(h.windows.state(W::frmSplash).shown);
    // Before any press only the splash exists, so main() gives null.
    EXPECT_EQ(h.windows.main(), nullptr);
    if (button == 0) {
      h.windows.PressSplashByKey();
    } else {
      h.windows.PressSplash(button);
    }
    EXPECT_FALSE(h.windows.state(W::frmSplash).shown);
    EXPECT_TRUE(h.windows.state(W::frmSplash).created);  // hidden, kept
    EXPECT_TRUE(h.windows.state(W::frmMain).shown);
    // The main window comes up in the single mode: Check1 unchecked and the lstdata file list
    // shown.
    EXPECT_EQ(h.main().Check1.Value(), 0);
    EXPECT_TRUE(h.main().lstdata.Visible());
  }
}

TEST(HelpWindow, OneWindowEditsSurviveHidingButNotDestroying) {
  Harness h;
  auto& m = h.Open();
  m.KewlButtons7.Press();
  // The second press makes no second help window: Form1 stays at one creation and one front.
  m.KewlButtons7.Press();
  EXPECT_EQ(h.windows.state(W::Form1).creations, 1);
  EXPECT_EQ(h.windows.state(W::Form1).fronts, 1);
  auto& help = *h.windows.help();
  const std::string original = help.Text1.Text();
  help.Text1.setText(original + "my notes");
  // A click in the help text hides Form1 without destroying it, so the next Help press shows the
  // same window with the edited text.
  help.Text1.UserClick();
  EXPECT_FALSE(h.windows.state(W::Form1).shown);
  m.KewlButtons7.Press();
  EXPECT_TRUE(h.windows.state(W::Form1).shown);
  EXPECT_EQ(h.windows.help()->Text1.Text(), original + "my notes");
  // The close box destroys Form1, so the next press creates it anew (creations 2) and the edits
  // are gone.
  h.windows.CloseBox(W::Form1);
  m.KewlButtons7.Press();
  EXPECT_EQ(h.windows.state(W::Form1).creations, 2);
  EXPECT_EQ(h.windows.help()->Text1.Text(), original);
}

TEST(MainButtons, XEndsTheProgramWithEveryWindow) {
  Harness h;
  auto& m = h.Open();
  // Help and the extension dialog are opened first, so the X (KewlButtons1) is seen ending the
  // program with more than the main window open.
  m.KewlButtons7.Press();
  m.cmdAdd.Press();
  m.KewlButtons1.Press();
  EXPECT_TRUE(h.windows.ended());
  EXPECT_TRUE(h.app.Ended());
  EXPECT_FALSE(h.app.Exists(W::frmMain));
  EXPECT_FALSE(h.app.Exists(W::frmExt));
}

TEST(MainButtons, MinimiseKeepsEverything) {
  Harness h;
  h.fs.AddFiles("C:\\A", Names({"a.txt", "b.txt"}));
  auto& m = h.Open();
  m.Dir1.setPath("C:\\A");
  m.Check1.UserClick();
  // filData lists a.txt then b.txt, so row 1 is b.txt, which KewlButtons4 adds to the chosen list
  // before KewlButtons2 minimises.
  m.filData.Select(1);
  m.KewlButtons4.Press();
  m.KewlButtons2.Press();
  EXPECT_TRUE(h.windows.state(W::frmMain).minimized);
  h.windows.Restore(W::frmMain);
  // Restoring brings back the very same ModelMain object, with the mode, folder and chosen list it
  // had.
  EXPECT_EQ(h.windows.main(), &m);
  EXPECT_EQ(m.Check1.Value(), 1);
  EXPECT_EQ(m.Dir1.Path(), "C:\\A");
  EXPECT_EQ(m.List1.entries(), Names({"b.txt"}));
}

TEST(MainButtons, ClosingTheMainWindowFromOutsideEndsTheProgram) {
  Harness h;
  h.Open();
  h.main().KewlButtons7.Press();
  h.windows.CloseBox(W::frmMain);
  EXPECT_TRUE(h.windows.ended());
  EXPECT_FALSE(h.app.Exists(W::Form1) && !h.windows.ended());
}

// The dialog works on the main window's controls: when the main window goes, the
// dialog's logic goes, and its window with it, so that a click the toolkit still
// delivers to the dialog reaches nothing that is gone.
TEST(ExtensionDialogLifetime, GoesWithTheMainWindowAndItsButtonsReachNothing) {
  // Both ways of ending the program, the main window's close box and its X button, must take the
  // dialog with them.
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "X");
    Harness h;
    auto& m = h.Open();
    m.cmdAdd.Press();
    model::ModelExt* ext = h.windows.ext();
    ASSERT_NE(ext, nullptr);
    // Text in the dialog's box gives a later OK something it could apply to the main window.
    ext->txtExtExt.setText("txt");
    if (closeBox) {
      h.windows.CloseBox(W::frmMain);
    } else {
      m.KewlButtons1.Press();
    }
    EXPECT_FALSE(h.app.Exists(W::frmExt));
    EXPECT_FALSE(h.windows.state(W::frmExt).created);
    // The windows are discarded, not yet freed, as a toolkit defers it.
    ext->KewlButtons2.Press();
    // These presses reach the discarded dialog, yet the main window's pattern stays at the
    // starting *.* and no message box comes up.
    ext->KewlButtons1.Press();
    EXPECT_EQ(m.lblExt.Caption(), "*.*");
    EXPECT_TRUE(h.svc.messages.shown.empty());
  }
}

// The main window's two public operations, as other code calls them.
TEST(FrmMain, DriveTypeAsksForTheDriveOfTheFirstCharacter) {
  Harness h;
  auto& m = h.Open();
  FormMove formMove;
  FrmMain frm(m.controls, h.svc.services, formMove);
  h.svc.driveTypes.codes["d:\\"] = DriveTypeQuery::kDriveCdRom;
  EXPECT_EQ(frm.Drive_Type("d: [/media/cd]"), DriveTypeQuery::kDriveCdRom);
  EXPECT_EQ(frm.Drive_Type("c: [/]"), DriveTypeQuery::kDriveFixed);
  EXPECT_EQ(h.svc.driveTypes.queries.back(), "c:\\");
}

TEST(FrmMain, AddUniqueAppendsOnlyTheNamesTheListLacks) {
  Harness h;
  auto& m = h.Open();
  FormMove formMove;
  FrmMain frm(m.controls, h.svc.services, formMove);
  m.List1.AddItem("a.txt");
  // With a.txt already listed, b.txt is appended and a.txt skipped. The second b.txt is skipped
  // because it was just appended, and A.TXT is appended because names compare by case.
  frm.AddUnique(m.List1, Names({"b.txt", "a.txt", "b.txt", "A.TXT"}));
  EXPECT_EQ(m.List1.entries(), Names({"a.txt", "b.txt", "A.TXT"}));
}

TEST(Start, ClosingTheSplashFromOutsideEndsTheProgram) {
  Harness h;
  h.app.Start();
  // Closing the splash before any press is enough to end the program.
  h.windows.CloseBox(W::frmSplash);
  EXPECT_TRUE(h.windows.ended());
}

}  // namespace
}  // namespace corvane::testing
