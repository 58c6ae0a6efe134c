// SPDX-License-Identifier: MIT
// The window slots every windows service is built on, here over the model windows:
// one window a name, a close from outside reported through the event entry, and
// nothing shown once the program ended.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/failure.h"
#include "model/model_fs.h"
#include "model/model_windows.h"

namespace corvane::testing {
namespace {

using W = WindowName;

struct Registry {
  Registry() { fs.AddFolder("C:\\"); }
  model::ModelFs fs;
  model::ModelWindows windows{fs};
};

// Each Create, by name, returning the address of the controls it gave.
const std::vector<std::pair<W, std::function<const void*(Windows&)>>> kCreates = {
    {W::frmSplash, [](Windows& w) -> const void* { return &w.CreateSplash(); }},
    {W::frmMain, [](Windows& w) -> const void* { return &w.CreateMain(); }},
    {W::frmExt, [](Windows& w) -> const void* { return &w.CreateExt(); }},
    {W::Form1, [](Windows& w) -> const void* { return &w.CreateHelp(); }},
};

TEST(WindowSlots, ASecondCreateReturnsTheWindowThatExists) {
  for (const auto& [name, create] : kCreates) {
    SCOPED_TRACE(static_cast<int>(name));
    Registry r;
    const void* first = create(r.windows);
    r.windows.Show(name);
    EXPECT_EQ(create(r.windows), first);
    EXPECT_EQ(r.windows.state(name).creations, 1);
    EXPECT_TRUE(r.windows.state(name).shown) << "a second Create hid the window";
    // Only a destroyed window is made afresh.
    r.windows.Destroy(name);
    EXPECT_EQ(r.windows.window(name), nullptr);
    create(r.windows);
    EXPECT_EQ(r.windows.state(name).creations, 2);
    EXPECT_FALSE(r.windows.state(name).shown);
  }
}

TEST(WindowSlots, ACreateKeepsWhatTheWindowHolds) {
  Registry r;
  r.windows.CreateHelp().Text1.setText("my notes");
  EXPECT_EQ(r.windows.CreateHelp().Text1.Text(), "my notes");
}

TEST(WindowSlots, ACloseFromOutsideForgetsTheWindowThenRaisesClosed) {
  Registry r;
  r.windows.CreateExt();
  r.windows.Show(W::frmExt);
  std::vector<W> closed;
  bool reachedWhileClosing = true;
  r.windows.Closed = [&](W name) {
    closed.push_back(name);
    reachedWhileClosing = r.windows.window(name) != nullptr;
  };
  r.windows.CloseBox(W::frmExt);
  EXPECT_EQ(closed, std::vector<W>{W::frmExt});
  EXPECT_FALSE(reachedWhileClosing);
  EXPECT_FALSE(r.windows.state(W::frmExt).shown);
  r.windows.CloseBox(W::frmExt);  // gone: no second report
  EXPECT_EQ(closed.size(), 1u);
}

TEST(WindowSlots, AFailureInClosedIsDroppedAtTheEventEntry) {
  Registry r;
  r.windows.CreateHelp();
  r.windows.Closed = [](W) { throw Failure("Access is denied."); };
  EXPECT_NO_THROW(r.windows.CloseBox(W::Form1));
  EXPECT_EQ(r.windows.entryLog.dropped, std::vector<std::string>{"Access is denied."});
  EXPECT_EQ(r.windows.window(W::Form1), nullptr);
}

TEST(WindowSlots, EndHidesEveryWindowAndNoneShowsAgain) {
  Registry r;
  r.windows.CreateMain();
  r.windows.CreateHelp();
  r.windows.Show(W::frmMain);
  r.windows.Show(W::Form1);
  r.windows.End();
  EXPECT_TRUE(r.windows.ended());
  r.windows.Show(W::frmMain);
  EXPECT_FALSE(r.windows.state(W::frmMain).shown);
  EXPECT_FALSE(r.windows.state(W::Form1).shown);
}

}  // namespace
}  // namespace corvane::testing
