// SPDX-License-Identifier: MIT
#pragma once

namespace corvane {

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
