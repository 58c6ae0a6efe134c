// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/design.h"

class QWidget;

namespace corvane::qt {

// The design's twips in device-independent pixels (ui/design.h: Pixels).
QRect PixelRect(const ControlDesign& control);
QSize ClientSize(const WindowDesign& window);

// "MS Sans Serif" at the design's size and weight, a sans-serif where the system
// lacks it; the toolkit's default font for a design without a size.
QFont DesignFont(const FontDesign& font, const QFont& base);

// Gives a widget everything its design row fixes: object name, geometry, font,
// accessible name, first visibility, colours and pointer.
void Place(QWidget* widget, const WindowDesign& window, const ControlDesign& control);

}  // namespace corvane::qt
