// SPDX-License-Identifier: MIT
#include "shared/form_move.h"

#include <cmath>
#include <limits>

#include "controls/failure.h"

namespace corvane {

namespace {

constexpr int kLeftButton = 1;

// A scale that no screen has (not a number, endless) cannot carry a window anywhere.
float Finite(float value) {
  if (!std::isfinite(value)) throw Failure("Overflow");
  return value;
}

// Narrows a 64-bit pointer distance to 32 bits and throws Failure("Overflow") outside that range;
// for example, point.x 2147483647 less DragLastX -10 gives 2147483657, which throws.
std::int32_t Checked(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw Failure("Overflow");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void FormMove::InitTwips(const Screen& screen) {
  // The factors start at 0, so a drag before InitTwips moves the window by zero twips.
  TwipsX = Finite(screen.TwipsPerPixelX());
  TwipsY = Finite(screen.TwipsPerPixelY());
}

void FormMove::BeginDrag(Cursor& cursor) {
  CursorPoint point;  // a failed query leaves (0, 0)
  cursor.GetCursorPos(point);
  DragLastX = point.x;
  DragLastY = point.y;
}

void FormMove::DragForm(Cursor& cursor, MovableWindow& form) {
  CursorPoint point;
  cursor.GetCursorPos(point);
  // The subtraction is done in 64 bits, so it cannot overflow before Checked tests the range.
  const std::int32_t dx = Checked(std::int64_t{point.x} - DragLastX);
  // For example, 4 pixels at 7.5 twips a pixel carry the window 30 twips.
  const double ox = static_cast<double>(dx) * TwipsX;
  const std::int32_t dy = Checked(std::int64_t{point.y} - DragLastY);
  const double oy = static_cast<double>(dy) * TwipsY;
  // The last point becomes the current one, so each move event adds only the distance since the
  // previous event.
  DragLastX = point.x;
  DragLastY = point.y;
  const float left = form.Left();
  const float top = form.Top();
  const double newTop = static_cast<double>(top) + oy;
  const double newLeft = static_cast<double>(left) + ox;
  form.Move(newLeft, newTop);
}

void FormMove::lblMove_MouseDown(int Button, Cursor& cursor) {
  if (Button == kLeftButton) BeginDrag(cursor);
}

void FormMove::lblMove_MouseMove(int Button, Cursor& cursor, MovableWindow& form) {
  if (Button == kLeftButton) DragForm(cursor, form);
}

}  // namespace corvane
