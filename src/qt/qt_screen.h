// SPDX-License-Identifier: MIT
#pragma once

#include "controls/screen.h"

namespace corvane::qt {

// Twips per device-independent pixel of the primary screen: 1440 / its logical DPI.
class QtScreen : public Screen {
 public:
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;

  // The same factor, for the toolkit's own conversions; 15 without a screen.
  static float TwipsPerPixel();
  static float TwipsPerPixelVertical();
};

}  // namespace corvane::qt
