// SPDX-License-Identifier: MIT
// The windows at the system's DPI (the test command runs these tests at 96 and at 144
// dots per inch), and after a move to a monitor of another DPI: every text keeps its
// size relative to the window, the rows of the lists their pitch, the icons their
// share of the screen. The figures below are those measured at 96 DPI; at any other
// DPI they are expected times the scale, within a pixel or two of rounding (widths of
// long texts within a few per cent).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "ui.h"
#include "win32ui/child_control.h"
#include "win32ui/layout.h"
#include "win32ui/program_windows.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"
#include "win32ui/win32_folder_list.h"

using namespace corvane;
using namespace corvane::win32ui;

namespace {

constexpr double kSlack = 2.0;
constexpr double kDrift = 0.08;

// A text as a control shows it, in the control's own font: width and height.
SIZE Extent(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

int ListViewPitch(HWND view) {
  RECT first;
  RECT second;
  ListView_GetItemRect(view, 0, &first, LVIR_BOUNDS);
  ListView_GetItemRect(view, 1, &second, LVIR_BOUNDS);
  return second.top - first.top;
}

int IconWidth(HWND window, WPARAM which) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// A text of a control, and its width and height at 96 DPI.
struct TextFigure {
  const char* window;
  const char* control;
  const wchar_t* text;
  int width;
  int height;
};

// Rows of the lists at 96 DPI, in pixels from one row's top to the next.
struct PitchFigure {
  const char* control;
  int pitch;
};

// In the faces Wine shows for the design's fonts (Liberation Sans, as scripts/deps
// installs it: Arial's widths, close to Tahoma's and MS Sans Serif's).
const TextFigure kTexts[] = {
    {"frmMain", "Label2", L"Multi File Selection", 89, 12},
    {"frmMain", "lstdata", L"DM-Deck16.unr", 78, 12},
    {"frmMain", "filData", L"DM-Deck16.unr", 78, 12},
    {"frmMain", "List1", L"DM-Deck16.unr", 78, 12},
    {"frmMain", "Dir1", L"UnrealTournament", 91, 12},
    {"frmMain", "drvList", L"c: [C:\\]", 32, 12},
    {"frmMain", "cmdAdd", L"Choose Extension", 89, 12},
    {"frmMain", "lblExt", L"*.*", 16, 17},
    {"frmMain", "lblMove", L"Move", 28, 12},
    {"frmMain", "KewlButtons4", L">", 8, 15},
    {"frmExt", "Label1", L"Choose Extention:", 142, 17},
    {"frmExt", "Label2", L"Tip: Type ONLY the extension like \"txt\" without quotes", 262, 12},
    {"frmExt", "txtExtExt", L"unr", 16, 12},
    {"Form1", "Text1", L"Corvane", 42, 12},
};

const PitchFigure kPitches[] = {{"lstdata", 13}, {"filData", 13}, {"List1", 13}, {"Dir1", 18}};

struct Shown : uitest::Toolkit {
  Shown() {
    windows.CreateMain();
    windows.CreateExt();
    windows.CreateHelp();
    for (const char* name : {"filData", "List1"}) ShowWindow(main().designed().hwnd(name), SW_SHOW);
    for (int i = 0; i < 3; ++i) main().controls().List1.AddItem("name" + std::to_string(i));
    uitest::Pump();
  }
  FrmMainWindow& main() { return *windows.main(); }
  const WindowControls& designed(std::string_view window) {
    if (window == "frmExt") return windows.ext()->designed();
    if (window == "Form1") return windows.help()->designed();
    return main().designed();
  }
  TopWindow& top(std::string_view window) {
    if (window == "frmExt") return *windows.ext();
    if (window == "Form1") return *windows.help();
    return main();
  }
};

// Everything sized as designed for a DPI, with the texts and rows at the scale.
void ExpectAtDpi(Shown& w, UINT dpi) {
  const double scale = dpi / 96.0;
  for (const char* name : {"frmMain", "frmExt", "Form1"}) {
    TopWindow& window = w.top(name);
    SCOPED_TRACE(name);
    RECT client;
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client.right, ScaledPixels(window.design().clientWidth, dpi));
    EXPECT_EQ(client.bottom, ScaledPixels(window.design().clientHeight, dpi));
    EXPECT_EQ(IconWidth(window.hwnd(), ICON_SMALL), MulDiv(16, static_cast<int>(dpi), 96));
    EXPECT_EQ(IconWidth(window.hwnd(), ICON_BIG), MulDiv(32, static_cast<int>(dpi), 96));
  }
  for (const TextFigure& figure : kTexts) {
    SCOPED_TRACE(std::string(figure.window) + " " + figure.control);
    const HWND control = w.designed(figure.window).hwnd(figure.control);
    const SIZE size = Extent(control, figure.text);
    // Each glyph is fitted to whole pixels at its size and the font's height to a
    // whole pixel, so a long text's width drifts from the exact scale by up to a
    // few per cent (the fault this catches is 50 % or more).
    EXPECT_NEAR(size.cx, figure.width * scale, kSlack + figure.width * scale * kDrift);
    EXPECT_NEAR(size.cy, figure.height * scale, kSlack);
  }
  for (const PitchFigure& figure : kPitches) {
    SCOPED_TRACE(figure.control);
    const HWND list = w.main().designed().hwnd(figure.control);
    const int pitch = std::string_view(figure.control) == "Dir1"
                          ? static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0))
                          : ListViewPitch(list);
    EXPECT_NEAR(pitch, figure.pitch * scale, kSlack);
  }
  // Nothing cut at any DPI: "Multi File Selection" and the tip's height (every
  // caption against everything around it: EveryCaptionFitsItsBoxAndNothingCoversIt).
  const HWND label = w.main().designed().hwnd("Label2");
  RECT box;
  GetClientRect(label, &box);
  EXPECT_LE(Extent(label, L"Multi File Selection").cx, box.right);
  EXPECT_LE(Extent(label, L"Multi File Selection").cy, box.bottom);
  const HWND tip = w.designed("frmExt").hwnd("Label2");
  GetClientRect(tip, &box);
  EXPECT_LE(Extent(tip, L"Tip").cy, box.bottom);
}

}  // namespace

TEST(Dpi, TextsRowsAndIconsScaleWithTheSystemsDpi) {
  Shown w;
  const UINT dpi = WindowDpi(w.main().hwnd());
  ExpectAtDpi(w, dpi);
}

// A window moved to a monitor of another DPI is laid out again for it.
TEST(Dpi, AWindowMovedToAnotherDpiIsLaidOutAgain) {
  Shown w;
  for (UINT dpi : {192u, 120u}) {
    SCOPED_TRACE(dpi);
    for (const char* name : {"frmMain", "frmExt", "Form1"}) {
      TopWindow& window = w.top(name);
      RECT rect;
      GetWindowRect(window.hwnd(), &rect);
      const int width = ScaledPixels(window.design().clientWidth, dpi);
      const int height = ScaledPixels(window.design().clientHeight, dpi);
      // What Windows suggests: the outer size at the new DPI. Only the client area
      // is checked.
      RECT outer{0, 0, width, height};
      AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_STYLE)),
                         FALSE, static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_EXSTYLE)));
      RECT suggested{rect.left, rect.top, rect.left + outer.right - outer.left,
                     rect.top + outer.bottom - outer.top};
      SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    uitest::Pump();
    ExpectAtDpi(w, dpi);
  }
}

namespace {

// A caption as drawn: without the access-key mark.
std::wstring Drawn(std::string_view caption) {
  std::wstring text = Wide(caption);
  std::erase(text, L'&');
  return text;
}

// Every caption drawn in a window that shows: whole inside its control (a button's
// inside its bevel), and covered by no other control that shows. The tip of the
// extension dialog may pass the dialog's edge, as designed; nothing else may.
void ExpectCaptionsFit(const TopWindow& window, const WindowControls& designed) {
  RECT windowClient;
  GetClientRect(window.hwnd(), &windowClient);
  for (const ControlDesign& control : window.design().controls) {
    if (control.kind != ControlKind::Label && control.kind != ControlKind::Button) continue;
    const HWND hwnd = designed.hwnd(control.name);
    if (!IsWindowVisible(hwnd)) continue;
    const std::wstring text =
        control.kind == ControlKind::Label ? Wide(uitest::Text(hwnd)) : Drawn(control.caption);
    if (text.empty()) continue;
    SCOPED_TRACE(std::string(window.design().name) + " " + std::string(control.name) + " \"" +
                 Utf8(text) + "\"");
    const SIZE size = Extent(hwnd, text);
    RECT box;
    GetClientRect(hwnd, &box);
    // Buttons draw the caption centred within a bevel of up to two pixels a side.
    const int inset = control.kind == ControlKind::Button ? 2 : 0;
    EXPECT_LE(size.cx, box.right - 2 * inset) << "cut at its control's edge";
    if (control.kind == ControlKind::Label) {
      // Nor up to a control that stands over its box in another mode.
      EXPECT_LE(size.cx, ScaledPixels(CaptionRoom(window.design(), control), window.dpi()))
          << "runs under a control of another mode";
    }
    EXPECT_LE(size.cy, box.bottom) << "cut at its control's bottom";
    // Where the text lands in the window: left-aligned labels from their left edge,
    // button captions centred.
    const RECT place = uitest::RectInParent(hwnd);
    RECT drawn;
    drawn.left = control.kind == ControlKind::Label
                     ? place.left
                     : place.left + (place.right - place.left - size.cx) / 2;
    drawn.top = control.kind == ControlKind::Label
                    ? place.top
                    : place.top + (place.bottom - place.top - size.cy) / 2;
    drawn.right = drawn.left + size.cx;
    drawn.bottom = drawn.top + size.cy;
    if (!(window.design().name == "frmExt" && control.name == "Label2")) {
      EXPECT_LE(drawn.right, windowClient.right) << "past the window's edge";
    }
    for (const ControlDesign& other : window.design().controls) {
      if (other.name == control.name || other.kind == ControlKind::CommonDialog) continue;
      const HWND over = designed.hwnd(other.name);
      if (!IsWindowVisible(over)) continue;
      const RECT its = uitest::RectInParent(over);
      RECT common;
      EXPECT_FALSE(IntersectRect(&common, &drawn, &its))
          << "covered by " << other.name << " from x " << common.left << " to " << common.right;
    }
  }
}

}  // namespace

// Every caption fits its box at the system's DPI (the test command runs this at 96
// and 144), in both view modes and in the extension dialog.
TEST(Dpi, EveryCaptionFitsItsBoxAndNothingCoversIt) {
  SystemProgram program;
  program.app.Start();
  program.app.Show(WindowName::frmMain);
  FrmMainWindow& main = *program.windows.main();
  uitest::Pump();
  {
    SCOPED_TRACE("single mode");
    ExpectCaptionsFit(main, main.designed());
  }
  uitest::Click(main.designed().hwnd("Check1"));
  ASSERT_EQ(main.controls().Check1.Value(), 1);
  {
    SCOPED_TRACE("multi mode");
    ExpectCaptionsFit(main, main.designed());
  }
  uitest::Click(main.designed().hwnd("cmdAdd"));
  ASSERT_NE(program.windows.ext(), nullptr);
  uitest::Pump();
  ExpectCaptionsFit(*program.windows.ext(), program.windows.ext()->designed());
}
