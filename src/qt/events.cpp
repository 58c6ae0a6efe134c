// SPDX-License-Identifier: MIT
#include "qt/events.h"

#include <QMouseEvent>

#include "controls/event_entry.h"
#include "qt/qt_diagnostics.h"
#include "qt/qt_screen.h"

namespace corvane::qt {

// Every event raised from Qt passes through AtEventEntry with the Qt side's diagnostics, not just
// the ones a handler is expected to fail.
void RaiseFromQt(const Event& event) {
  AtEventEntry(EventDiagnostics(), [&] { Raise(event); });
}

void RaiseFromQt(const MouseEvent& event, int button, int shift, float x, float y) {
  AtEventEntry(EventDiagnostics(), [&] { Raise(event, button, shift, x, y); });
}

// A press reports a single button, so extra buttons such as back or forward map to 0; for example,
// Qt::RightButton gives 2.
int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// Unlike ButtonCode this combines every held button: left and middle held together give 1 | 4 = 5.
int ButtonSet(Qt::MouseButtons buttons) {
  int set = 0;
  if (buttons & Qt::LeftButton) set |= 1;
  if (buttons & Qt::RightButton) set |= 2;
  if (buttons & Qt::MiddleButton) set |= 4;
  return set;
}

// Meta and keypad flags are dropped; Shift+Alt gives 1 | 4 = 5.
int ShiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

// The widget-pixel position becomes twips with separate horizontal and vertical factors; x = 10
// pixels at 15 twips a pixel gives 150.
void RaiseMouseDown(const MouseEvent& event, const QMouseEvent& mouse) {
  RaiseFromQt(event, ButtonCode(mouse.button()), ShiftState(mouse.modifiers()),
              static_cast<float>(mouse.position().x()) * QtScreen::TwipsPerPixel(),
              static_cast<float>(mouse.position().y()) * QtScreen::TwipsPerPixelVertical());
}

// Passes the set of held buttons instead of the one pressed, so a move with no button down reports
// 0.
void RaiseMouseMove(const MouseEvent& event, const QMouseEvent& mouse) {
  RaiseFromQt(event, ButtonSet(mouse.buttons()), ShiftState(mouse.modifiers()),
              static_cast<float>(mouse.position().x()) * QtScreen::TwipsPerPixel(),
              static_cast<float>(mouse.position().y()) * QtScreen::TwipsPerPixelVertical());
}

}  // namespace corvane::qt
