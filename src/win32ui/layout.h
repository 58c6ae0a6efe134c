// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include "ui/design.h"

namespace corvane::win32ui {

// The design tables' twips as pixels at a window's DPI: at 96 dots per inch exactly
// the design's own Pixels().
int ScaledPixels(int twips, UINT dpi);
RECT ControlRect(const ControlDesign& control, UINT dpi);
SIZE ClientSize(const WindowDesign& window, UINT dpi);

// A design font at a DPI: "MS Sans Serif" as its scalable TrueType face, with a
// sans-serif family as the fallback; points 0 gives the classic dialog font ("MS Shell
// Dlg 2", 8 points). The caller owns it.
HFONT CreateDesignFont(const FontDesign& font, UINT dpi);

COLORREF ColorOf(Colour colour);

// The system's small (16 px at 96 DPI) or large icon size at a DPI.
int IconSize(bool smallIcon, UINT dpi);

// The DPI a window is shown at; the system's DPI where the system has no DPI of its
// own for a window (Windows 7 and 8.1).
UINT WindowDpi(HWND window);

// The system's DPI, from the screen's device context: the one SystemParametersInfoW
// gives its metrics at, and the only one Windows 7 and 8.1 know.
int SystemDpi();

}  // namespace corvane::win32ui
