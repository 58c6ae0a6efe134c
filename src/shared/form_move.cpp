// SPDX-License-Identifier: MIT
#include "shared/form_move.h"

#include <cmath>
#include <limits>

#include "controls/failure.h"

namespace corvane {

namespace {

constexpr int kLeftButton = 1;

// Rounds to the nearest whole number, halves to even (7.5 gives 8, 12.5 gives 12).
std::int32_t RoundToEven(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw Failure("Overflow");
  }
  return static_cast<std::int32_t>(rounded);
}

std::int32_t Checked(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw Failure("Overflow");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void FormMove::InitTwips(const Screen& screen) {
  TwipsX = RoundToEven(screen.TwipsPerPixelX());
  TwipsY = RoundToEven(screen.TwipsPerPixelY());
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
  const std::int32_t dx = Checked(std::int64_t{point.x} - DragLastX);
  const std::int32_t ox = Checked(std::int64_t{dx} * TwipsX);
  const std::int32_t dy = Checked(std::int64_t{point.y} - DragLastY);
  const std::int32_t oy = Checked(std::int64_t{dy} * TwipsY);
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
