// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

#include "ui/design.h"

namespace corvane::qt {

// The desktop's colours that the windows' design names. Where the desktop does not
// tell them, the classic shades stand in.
QColor MenuColor();           // menu background; light grey
QColor MenuTextColor();       // menu text; black
QColor InactiveTitleColor();  // an inactive window's title bar; grey blue

// A colour the design names.
QColor SystemColour(Colour colour);

}  // namespace corvane::qt
