// SPDX-License-Identifier: MIT
#pragma once

#include "controls/cursor.h"

namespace corvane::qt {

// The cursor's position on the screen in device-independent pixels.
class QtCursor : public Cursor {
 public:
  bool GetCursorPos(CursorPoint& point) override;
};

}  // namespace corvane::qt
