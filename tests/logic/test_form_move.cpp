// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "controls/failure.h"
#include "model/model_controls.h"
#include "model/model_services.h"
#include "shared/form_move.h"

namespace corvane::testing {
namespace {

TEST(InitTwips, KeepsTheScaleUnrounded) {
  for (const float scale : {15.0f, 7.5f, 12.5f, 1440.0f / 168, 11.25f}) {
    model::ModelScreen screen;
    screen.twipsX = scale;
    screen.twipsY = scale * 2;
    FormMove fm;
    fm.InitTwips(screen);
    EXPECT_EQ(fm.TwipsX, scale);
    EXPECT_EQ(fm.TwipsY, scale * 2);
  }
}

TEST(InitTwips, AScaleThatIsNoNumberFails) {
  model::ModelScreen screen;
  screen.twipsX = std::numeric_limits<float>::infinity();
  FormMove fm;
  EXPECT_THROW(fm.InitTwips(screen), Failure);
}

// A toolkit turns the twips back into pixels with the same scale; whatever the
// scale, the window's pixel position must move exactly as the pointer did, over many
// small moves and one long one alike.
TEST(DragFormTest, FollowsThePointerExactlyAtEveryDpi) {
  for (const int dpi : {96, 120, 144, 168, 192, 240, 288}) {
    const float scale = 1440.0f / static_cast<float>(dpi);
    model::ModelScreen screen;
    screen.twipsX = screen.twipsY = scale;
    model::ModelCursor cursor;
    model::ModelWindowPosition window;
    const auto pixelX = [&] { return std::lround(window.left / scale); };
    const auto pixelY = [&] { return std::lround(window.top / scale); };
    window.left = 333 * scale;
    window.top = 101 * scale;
    FormMove fm;
    fm.InitTwips(screen);
    cursor.position = {500, 400};
    fm.lblMove_MouseDown(1, cursor);
    for (int step = 1; step <= 300; ++step) {
      cursor.position = {500 + step * 3, 400 - step};
      fm.lblMove_MouseMove(1, cursor, window);
      // The toolkit places the window on whole pixels and reads that back.
      window.left = static_cast<float>(pixelX()) * scale;
      window.top = static_cast<float>(pixelY()) * scale;
      ASSERT_EQ(pixelX(), 333 + step * 3) << dpi << " dpi, step " << step;
      ASSERT_EQ(pixelY(), 101 - step) << dpi << " dpi, step " << step;
    }
    cursor.position = {-1200, 2400};
    fm.lblMove_MouseMove(1, cursor, window);
    EXPECT_EQ(pixelX(), 333 + (-1200 - 500)) << dpi;
    EXPECT_EQ(pixelY(), 101 + (2400 - 400)) << dpi;
  }
}

struct DragStep {
  enum Kind { Down, Move } kind;
  int buttons;
  int x, y;  // cursor at that moment
};

struct DragCase {
  const char* name;
  float scale;
  std::vector<DragStep> steps;
  float left, top;  // window position afterwards, from 1500, 1500
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class DragForm : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragForm, MovesByTheCursorTravelOnlyWithTheLeftButtonAlone) {
  const DragCase& c = GetParam();
  model::ModelScreen screen;
  screen.twipsX = screen.twipsY = c.scale;
  model::ModelCursor cursor;
  model::ModelWindowPosition window;
  window.left = window.top = 1500;
  FormMove fm;
  fm.InitTwips(screen);
  for (const DragStep& s : c.steps) {
    cursor.position = {s.x, s.y};
    if (s.kind == DragStep::Down) {
      fm.lblMove_MouseDown(s.buttons, cursor);
    } else {
      fm.lblMove_MouseMove(s.buttons, cursor, window);
    }
  }
  EXPECT_FLOAT_EQ(window.left, c.left);
  EXPECT_FLOAT_EQ(window.top, c.top);
}

using S = DragStep;
INSTANTIATE_TEST_SUITE_P(
    Table, DragForm,
    ::testing::Values(
        DragCase{"LeftDrag", 15, {{S::Down, 1, 100, 100}, {S::Move, 1, 110, 95}}, 1650, 1425},
        DragCase{"StepByStep",
                 15,
                 {{S::Down, 1, 0, 0}, {S::Move, 1, 1, 1}, {S::Move, 1, 3, 2}, {S::Move, 1, 2, 2}},
                 1530,
                 1530},
        DragCase{
            "RightButtonDown", 15, {{S::Down, 2, 100, 100}, {S::Move, 2, 150, 150}}, 1500, 1500},
        DragCase{"MiddleButton", 15, {{S::Down, 4, 100, 100}, {S::Move, 4, 150, 150}}, 1500, 1500},
        // Left and right held together stand still; once the right is let go the
        // next move carries the whole travel since the last followed move.
        DragCase{"LeftAndRight",
                 15,
                 {{S::Down, 1, 100, 100}, {S::Move, 3, 120, 100}, {S::Move, 1, 130, 100}},
                 1500 + 30 * 15,
                 1500},
        DragCase{"MoveWithoutPressUsesZero", 15, {{S::Move, 1, 2, 3}}, 1530, 1545},
        DragCase{"At192Dpi", 7.5f, {{S::Down, 1, 0, 0}, {S::Move, 1, 10, 10}}, 1575, 1575},
        DragCase{"At115Dpi", 12.5f, {{S::Down, 1, 0, 0}, {S::Move, 1, 10, 10}}, 1625, 1625},
        DragCase{"OffTheScreen",
                 15,
                 {{S::Down, 1, 500, 500}, {S::Move, 1, -900, -700}},
                 -19500,
                 -16500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragFormTest, ModifierKeysAndLabelPositionChangeNothing) {
  // The handlers take only the buttons: the key state and label position are not
  // even passed on, so a drag with Shift, Ctrl or Alt moves exactly as without.
  model::ModelScreen screen;
  model::ModelCursor cursor;
  model::ModelWindowPosition window;
  FormMove fm;
  fm.InitTwips(screen);
  cursor.position = {10, 10};
  fm.lblMove_MouseDown(1, cursor);
  cursor.position = {20, 10};
  fm.lblMove_MouseMove(1, cursor, window);
  EXPECT_FLOAT_EQ(window.left, 150);
  EXPECT_EQ(window.moves, 1);
}

TEST(DragFormTest, FailedCursorQueryReadsAsTheOrigin) {
  model::ModelScreen screen;
  model::ModelCursor cursor;
  cursor.works = false;
  model::ModelWindowPosition window;
  FormMove fm;
  fm.InitTwips(screen);
  fm.DragLastX = 4;
  fm.BeginDrag(cursor);
  EXPECT_EQ(fm.DragLastX, 0);
  EXPECT_EQ(fm.DragLastY, 0);
}

}  // namespace
}  // namespace corvane::testing
