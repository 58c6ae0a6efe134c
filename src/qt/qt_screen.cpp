// SPDX-License-Identifier: MIT
#include "qt/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/design.h"

namespace corvane::qt {

namespace {

float TwipsPer(qreal dotsPerInch) {
  // A screen reporting zero or negative DPI would divide by zero or give a negative factor, so the
  // design's kTwipsPerPixel stands in.
  if (dotsPerInch <= 0) return static_cast<float>(kTwipsPerPixel);
  // 1440 twips make an inch: at 96 DPI this gives 15, at 144 DPI 10.
  return static_cast<float>(1440.0 / dotsPerInch);
}

}  // namespace

float QtScreen::TwipsPerPixel() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? TwipsPer(screen->logicalDotsPerInchX()) : static_cast<float>(kTwipsPerPixel);
}

float QtScreen::TwipsPerPixelVertical() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? TwipsPer(screen->logicalDotsPerInchY()) : static_cast<float>(kTwipsPerPixel);
}

float QtScreen::TwipsPerPixelX() const {
  return TwipsPerPixel();
}
float QtScreen::TwipsPerPixelY() const {
  return TwipsPerPixelVertical();
}

}  // namespace corvane::qt
