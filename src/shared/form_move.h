// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "controls/cursor.h"
#include "controls/movable_window.h"
#include "controls/screen.h"

namespace corvane {

// Dragging the borderless main window by its "Move" label. The four values live for
// the whole run: the main window is never destroyed while the program goes on.
class FormMove {
 public:
  std::int32_t DragLastX = 0;  // screen pixels
  std::int32_t DragLastY = 0;
  // Twips per screen pixel as the screen gives them, not rounded to whole ones: a
  // rounded factor (8 for the 7.5 of 192 dots per inch) would carry the window ahead
  // of the pointer.
  float TwipsX = 0;
  float TwipsY = 0;

  void InitTwips(const Screen& screen);
  void BeginDrag(Cursor& cursor);
  void DragForm(Cursor& cursor, MovableWindow& form);

  // lblMove's mouse events: only the left button alone drags.
  void lblMove_MouseDown(int Button, Cursor& cursor);
  void lblMove_MouseMove(int Button, Cursor& cursor, MovableWindow& form);
};

}  // namespace corvane
