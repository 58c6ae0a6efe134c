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

// Twips per screen pixel (15 at 96 dots per inch).
class Screen {
 public:
  virtual ~Screen() = default;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
};

// A window's outer position in twips, as the toolkit holds it.
class MovableWindow {
 public:
  virtual ~MovableWindow() = default;
  virtual float Left() const = 0;
  virtual float Top() const = 0;
  // Places the outer top left corner; width and height stay.
  virtual void Move(double left, double top) = 0;
};

}  // namespace corvane
