// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace corvane {

struct CursorPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The cursor's position on the screen in pixels; false when it cannot be read.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual bool GetCursorPos(CursorPoint& point) = 0;
};

}  // namespace corvane
