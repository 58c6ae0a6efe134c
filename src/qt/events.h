// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

#include "controls/event.h"

class QMouseEvent;

namespace corvane::qt {

// Raises a control's event from a Qt signal or event handler, under the program's
// policy at event entry (controls/event_entry.h): a failure no handler caught never
// unwinds through Qt's event dispatch.
void RaiseFromQt(const Event& event);
void RaiseFromQt(const MouseEvent& event, int button, int shift, float x, float y);

// The codes mouse events carry: buttons 1 left, 2 right, 4 middle; Shift 1, Ctrl 2,
// Alt 4.
int ButtonCode(Qt::MouseButton button);
int ButtonSet(Qt::MouseButtons buttons);
int ShiftState(Qt::KeyboardModifiers modifiers);

// Raises a mouse event for a Qt mouse event: the button that went down (press) or the
// buttons held (move), the key state, and the position in twips.
void RaiseMouseDown(const MouseEvent& event, const QMouseEvent& mouse);
void RaiseMouseMove(const MouseEvent& event, const QMouseEvent& mouse);

}  // namespace corvane::qt
