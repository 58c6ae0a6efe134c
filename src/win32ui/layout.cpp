// SPDX-License-Identifier: MIT
#include "win32ui/layout.h"

#include <cmath>

namespace corvane::win32ui {

int ScaledPixels(int twips, UINT dpi) {
  if (dpi == 0 || dpi == 96) return Pixels(twips);
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / (kTwipsPerPixel * 96.0)));
}

RECT ControlRect(const ControlDesign& control, UINT dpi) {
  const int left = ScaledPixels(control.left, dpi);
  const int top = ScaledPixels(control.top, dpi);
  return RECT{left, top, left + ScaledPixels(control.width, dpi),
              top + ScaledPixels(control.height, dpi)};
}

SIZE ClientSize(const WindowDesign& window, UINT dpi) {
  return SIZE{ScaledPixels(window.clientWidth, dpi), ScaledPixels(window.clientHeight, dpi)};
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

HFONT CreateDesignFont(const FontDesign& font, UINT dpi) {
  if (dpi == 0) dpi = 96;
  // The design's boxes were sized for the classic 8-point dialog font, which the
  // toolkit's default font was; the message font of newer Windows (Segoe UI 9) is
  // wider and would be cut. "MS Shell Dlg 2" is that classic font (Tahoma), and
  // "Microsoft Sans Serif" the scalable TrueType face of "MS Sans Serif" (the bitmap
  // face comes in a few sizes only, which would not follow the DPI).
  const bool classic = font.points <= 0;
  const double points = classic ? 8.0 : font.points;
  const int height = -static_cast<int>(std::lround(points * dpi / 72.0));
  return CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     VARIABLE_PITCH | FF_SWISS,
                     classic ? L"MS Shell Dlg 2" : L"Microsoft Sans Serif");
}

COLORREF ColorOf(Colour colour) {
  switch (colour) {
    case Colour::Black:
      return RGB(0, 0, 0);
    case Colour::White:
      return RGB(255, 255, 255);
    case Colour::Red:
      return RGB(255, 0, 0);
    case Colour::Menu:
      return GetSysColor(COLOR_MENU);
    case Colour::MenuText:
      return GetSysColor(COLOR_MENUTEXT);
    case Colour::InactiveTitle:
      return GetSysColor(COLOR_INACTIVECAPTION);
  }
  return RGB(0, 0, 0);
}

int IconSize(bool smallIcon, UINT dpi) {
  using MetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = reinterpret_cast<MetricsForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  const int metric = smallIcon ? SM_CXSMICON : SM_CXICON;
  if (dpi == 0) dpi = 96;
  if (forDpi) {
    if (const int size = forDpi(metric, dpi); size > 0) return size;
  }
  return MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi), SystemDpi());
}

UINT WindowDpi(HWND window) {
  // Looked up at run time: Windows before 10 (1607) lacks it.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = getDpi && window ? getDpi(window) : 0;
  // Windows 7 and 8.1 scale the whole desktop alike: there, the system's DPI.
  return dpi ? dpi : static_cast<UINT>(SystemDpi());
}

}  // namespace corvane::win32ui
