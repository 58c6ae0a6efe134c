// SPDX-License-Identifier: MIT
#include "qt/system_colors.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace corvane::qt {

namespace {

#ifdef Q_OS_WIN
QColor FromSystem(int index) {
  // GetSysColor packs red, green and blue into one COLORREF; the Get*Value macros take each byte
  // out.
  const COLORREF color = GetSysColor(index);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
#endif

}  // namespace

QColor MenuColor() {
#ifdef Q_OS_WIN
  return FromSystem(COLOR_MENU);
#else
  // Off Windows, the fixed shades that the header names stand in for the desktop's.
  return QColor(212, 208, 200);
#endif
}

QColor MenuTextColor() {
#ifdef Q_OS_WIN
  return FromSystem(COLOR_MENUTEXT);
#else
  return QColor(0, 0, 0);
#endif
}

QColor InactiveTitleColor() {
#ifdef Q_OS_WIN
  return FromSystem(COLOR_INACTIVECAPTION);
#else
  return QColor(191, 205, 219);
#endif
}

QColor SystemColour(Colour colour) {
  switch (colour) {
    case Colour::Black:
      return QColor(0, 0, 0);
    case Colour::White:
      return QColor(255, 255, 255);
    case Colour::Red:
      return QColor(255, 0, 0);
    case Colour::Menu:
      return MenuColor();
    case Colour::MenuText:
      return MenuTextColor();
    case Colour::InactiveTitle:
      return InactiveTitleColor();
  }
  // Reached only for a value outside the named enumerators, such as one cast from an integer; it
  // gives an invalid QColor.
  return {};
}

}  // namespace corvane::qt
