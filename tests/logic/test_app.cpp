#include <gtest/gtest.h>

#include "logic/harness.h"

namespace corvane::testing {
namespace {

using W = WindowName;

TEST(Start, OnlyTheSplashUntilAPressOfAnyButton) {
  for (int button : {1, 2, 4}) {
    Harness h;
    h.app.Start();
    EXPECT_TRUE(h.windows.state(W::frmSplash).shown);
    EXPECT_EQ(h.windows.main(), nullptr);
    h.windows.PressSplash(button);
    EXPECT_FALSE(h.windows.state(W::frmSplash).shown);
    EXPECT_TRUE(h.windows.state(W::frmSplash).created);  // hidden, kept
    EXPECT_TRUE(h.windows.state(W::frmMain).shown);
    EXPECT_EQ(h.main().Check1.Value(), 0);
    EXPECT_TRUE(h.main().lstdata.Visible());
  }
}

TEST(HelpWindow, OneWindowEditsSurviveHidingButNotDestroying) {
  Harness h;
  auto& m = h.Open();
  m.KewlButtons7.Press();
  m.KewlButtons7.Press();
  EXPECT_EQ(h.windows.state(W::Form1).creations, 1);
  EXPECT_EQ(h.windows.state(W::Form1).fronts, 1);
  auto& help = *h.windows.help();
  const std::string original = help.Text1.Text();
  help.Text1.setText(original + "my notes");
  help.Text1.UserClick();
  EXPECT_FALSE(h.windows.state(W::Form1).shown);
  m.KewlButtons7.Press();
  EXPECT_TRUE(h.windows.state(W::Form1).shown);
  EXPECT_EQ(h.windows.help()->Text1.Text(), original + "my notes");
  h.windows.CloseBox(W::Form1);
  m.KewlButtons7.Press();
  EXPECT_EQ(h.windows.state(W::Form1).creations, 2);
  EXPECT_EQ(h.windows.help()->Text1.Text(), original);
}

TEST(MainButtons, XEndsTheProgramWithEveryWindow) {
  Harness h;
  auto& m = h.Open();
  m.KewlButtons7.Press();
  m.cmdAdd.Press();
  m.KewlButtons1.Press();
  EXPECT_TRUE(h.windows.ended);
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
  m.filData.Select(1);
  m.KewlButtons4.Press();
  m.KewlButtons2.Press();
  EXPECT_TRUE(h.windows.state(W::frmMain).minimized);
  h.windows.Restore(W::frmMain);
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
  EXPECT_TRUE(h.windows.ended);
  EXPECT_FALSE(h.app.Exists(W::Form1) && !h.windows.ended);
}

TEST(Start, ClosingTheSplashFromOutsideEndsTheProgram) {
  Harness h;
  h.app.Start();
  h.windows.CloseBox(W::frmSplash);
  EXPECT_TRUE(h.windows.ended);
}

}  // namespace
}  // namespace corvane::testing
