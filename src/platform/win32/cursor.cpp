// SPDX-License-Identifier: MIT
#include "platform/system_cursor.h"

#include <windows.h>

#include <memory>

namespace corvane::platform {
namespace {

// Wraps the system cursor behind the Cursor interface; the class is only reachable through
// MakeSystemCursor.
class SystemCursor : public Cursor {
 public:
  // Returns false and leaves point untouched when the system cannot report the position; otherwise
  // copies its screen coordinates.
  bool GetCursorPos(CursorPoint& point) override {
    POINT position{};
    if (!::GetCursorPos(&position)) return false;
    point.x = position.x;
    point.y = position.y;
    return true;
  }
};

}  // namespace

// Each call returns a new, separately owned cursor.
std::unique_ptr<Cursor> MakeSystemCursor() {
  return std::make_unique<SystemCursor>();
}

}  // namespace corvane::platform
