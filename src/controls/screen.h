// SPDX-License-Identifier: MIT
#pragma once

namespace corvane {

// Twips per screen pixel (15 at 96 dots per inch).
class Screen {
 public:
  virtual ~Screen() = default;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
};

}  // namespace corvane
