// SPDX-License-Identifier: MIT
// Each window as its design table says: client size, every control's rectangle,
// captions, first visibility, accessible names; the view modes through the program.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotations.h"
#include "harness.h"
#include "ui.h"
#include "ui/view_modes.h"
#include "win32ui/layout.h"
#include "win32ui/program_windows.h"
#include "win32ui/resources.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"
#include "win32ui/window_controls.h"

using namespace corvane;
using namespace corvane::win32ui;
using uitest::RectInParent;
using uitest::Text;

namespace {

std::string AccessibleNameOf(HWND control) {
  IAccessible* accessible = nullptr;
  // Asks for the window's client object. The two placeholder strings tell a missing object apart
  // from an object that has no name.
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    return "<no accessible object>";
  }
  VARIANT self;
  VariantInit(&self);
  // CHILDID_SELF asks for the name of the element itself, not of one of its children.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string text = "<no name>";
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
    text = Utf8(name);
    // The BSTR belongs to the caller and is freed here. The object is released on both paths that
    // have one.
    SysFreeString(name);
  }
  accessible->Release();
  return text;
}

// The name handed to the system's accessibility annotations for a window's own
// element, as the recorder in the tests' main saw it go by.
void ExpectHandedToTheSystem(HWND window, const std::string& name) {
  // AnnotatedName gives what the recorder saw for this window, or nothing when no name was handed
  // over for it.
  const std::optional<uitest::Annotation> handed = uitest::AnnotatedName(window);
  ASSERT_TRUE(handed.has_value()) << "no accessible name was handed to the system";
  EXPECT_EQ(handed->object, static_cast<DWORD>(OBJID_CLIENT));
  EXPECT_EQ(handed->child, static_cast<DWORD>(CHILDID_SELF));
  EXPECT_EQ(Utf8(handed->text), name);
}

// Only these kinds have a window text that is their caption. The other kinds are not checked
// against the design's caption.
bool ShowsText(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::Label || kind == ControlKind::CheckBox;
}

// Design units are scaled by the window's own DPI before they are compared, so the test holds at
// any scale. With no controls, for the splash, only the caption and the client size are checked.
// CommonDialog rows are not checked at all.
void ExpectAsDesigned(const TopWindow& window, const WindowControls* controls) {
  const WindowDesign& design = window.design();
  SCOPED_TRACE(std::string(design.name));
  EXPECT_EQ(Text(window.hwnd()), design.caption);
  RECT client;
  GetClientRect(window.hwnd(), &client);
  const UINT dpi = WindowDpi(window.hwnd());
  EXPECT_EQ(client.right, ScaledPixels(design.clientWidth, dpi));
  EXPECT_EQ(client.bottom, ScaledPixels(design.clientHeight, dpi));
  if (!controls) return;
  for (const ControlDesign& row : design.controls) {
    if (row.kind == ControlKind::CommonDialog) continue;
    SCOPED_TRACE(std::string(row.name));
    const HWND hwnd = controls->hwnd(row.name);
    const RECT rect = RectInParent(hwnd);
    EXPECT_EQ(rect.left, ScaledPixels(row.left, dpi));
    EXPECT_EQ(rect.top, ScaledPixels(row.top, dpi));
    EXPECT_EQ(rect.right - rect.left, ScaledPixels(row.width, dpi));
    EXPECT_EQ(rect.bottom - rect.top, ScaledPixels(row.height, dpi));
    // Checks the WS_VISIBLE style bit as created, not whether the window is visible on screen now,
    // so a hidden parent does not matter.
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, row.visible);
    // Labels never take the focus.
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) != 0,
              row.tab >= 0 && row.kind != ControlKind::Label);
    if (ShowsText(row.kind)) {
      // The box-only check box shows no caption: its label beside it does.
      EXPECT_EQ(Text(hwnd), row.look == Look::CheckOnly ? "" : row.caption);
    }
  }
}

// Focus moves from control to control in the table's tab order.
void ExpectTabOrder(const TopWindow& window, const WindowControls& controls) {
  // Rows with a negative tab take no part. std::sort is not stable, so two rows with the same tab
  // value would come out in no fixed order.
  std::vector<const ControlDesign*> order;
  for (const ControlDesign& row : window.design().controls) {
    if (row.tab >= 0) order.push_back(&row);
  }
  std::sort(order.begin(), order.end(),
            [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
  HWND previous = nullptr;
  for (const ControlDesign* row : order) {
    const HWND hwnd = controls.hwnd(row->name);
    if (previous) {
      // Tab navigation follows the order of the child windows, so each control in the order must
      // be the next sibling of the one before it.
      EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), hwnd) << "after " << row->name;
    }
    previous = hwnd;
  }
}

}  // namespace

TEST(Windows, EachWindowIsBuiltFromItsDesignTable) {
  uitest::Toolkit toolkit;
  toolkit.windows.CreateSplash();
  toolkit.windows.CreateMain();
  toolkit.windows.CreateExt();
  toolkit.windows.CreateHelp();
  // The splash has no designed controls, so only its caption and client size are compared.
  ExpectAsDesigned(*toolkit.windows.splash(), nullptr);
  ExpectAsDesigned(*toolkit.windows.main(), &toolkit.windows.main()->designed());
  ExpectAsDesigned(*toolkit.windows.ext(), &toolkit.windows.ext()->designed());
  ExpectAsDesigned(*toolkit.windows.help(), &toolkit.windows.help()->designed());
  ExpectTabOrder(*toolkit.windows.main(), toolkit.windows.main()->designed());
  ExpectTabOrder(*toolkit.windows.ext(), toolkit.windows.ext()->designed());
}

// What Wine can show: every control was given the design's accessible name, the
// buttons captioned with a sign their deed ("X" is "Close"), and the splash how to go
// on; each went to the system's accessibility annotations as the name of the window's
// own element. Whether the system reads them back is the test after this one.
TEST(Windows, EveryControlIsGivenItsAccessibleName) {
  // The recorder is installed by the tests' main. Without it, AnnotatedName has nothing to report.
  ASSERT_TRUE(uitest::AnnotationsRecorded()) << "the annotation recorder is not in place";
  uitest::Toolkit toolkit;
  toolkit.windows.CreateSplash();
  toolkit.windows.CreateMain();
  toolkit.windows.CreateExt();
  toolkit.windows.CreateHelp();
  // The splash is checked on its own because it has no design rows, only its single name.
  EXPECT_EQ(GivenAccessibleName(toolkit.windows.splash()->hwnd()), kSplashAccessibleName);
  {
    SCOPED_TRACE("frmSplash");
    ExpectHandedToTheSystem(toolkit.windows.splash()->hwnd(), std::string(kSplashAccessibleName));
  }
  const std::pair<const TopWindow*, const WindowControls*> windows[] = {
      {toolkit.windows.main(), &toolkit.windows.main()->designed()},
      {toolkit.windows.ext(), &toolkit.windows.ext()->designed()},
      {toolkit.windows.help(), &toolkit.windows.help()->designed()}};
  for (const auto& [window, controls] : windows) {
    for (const ControlDesign& row : window->design().controls) {
      if (row.kind == ControlKind::CommonDialog) continue;
      EXPECT_EQ(GivenAccessibleName(controls->hwnd(row.name)),
                AccessibleName(window->design(), row))
          << row.name;
      SCOPED_TRACE(std::string(row.name));
      ExpectHandedToTheSystem(controls->hwnd(row.name), AccessibleName(window->design(), row));
    }
  }
  const WindowControls& main = toolkit.windows.main()->designed();
  // These buttons are captioned with a sign. A name longer than four characters makes sure a word,
  // not the sign, is read out.
  for (const char* sign : {"KewlButtons1", "KewlButtons2", "KewlButtons4", "KewlButtons5"}) {
    const std::string name = GivenAccessibleName(main.hwnd(sign));
    EXPECT_GT(name.size(), 4u) << sign << " is read out as \"" << name << "\"";
  }
  EXPECT_EQ(GivenAccessibleName(main.hwnd("KewlButtons1")), "Close");
  EXPECT_EQ(GivenAccessibleName(main.hwnd("KewlButtons2")), "Minimise");
}

// The names as the system reads them out. Only a system whose annotation service keeps
// them can: where it refused them, the test says so and skips; where it kept them, a
// name read back otherwise fails.
TEST(Windows, EveryControlHasItsAccessibleName) {
  ASSERT_TRUE(uitest::AnnotationsRecorded()) << "the annotation recorder is not in place";
  uitest::Toolkit toolkit;
  toolkit.windows.CreateMain();
  toolkit.windows.CreateExt();
  toolkit.windows.CreateHelp();
  const std::optional<uitest::Annotation> handed =
      uitest::AnnotatedName(toolkit.windows.main()->designed().hwnd("KewlButtons1"));
  ASSERT_TRUE(handed.has_value()) << "no accessible name was handed to the system";
  // answer holds what the system's annotation call returned. Any failure code means the names
  // cannot be read back, so the test skips instead of failing.
  if (FAILED(handed->answer)) {
    char answer[16];
    // "0x" plus eight hex digits plus the terminator take 11 bytes, within the 16 of the buffer.
    std::snprintf(answer, sizeof answer, "0x%08lX", static_cast<unsigned long>(handed->answer));
    GTEST_SKIP() << "this system's accessibility layer keeps no names that a program annotates "
                    "its controls with: IAccPropServices::SetHwndPropStr answered "
                 << answer
                 << " (Wine 8 answers E_NOTIMPL, 0x80004001), so nothing can read them back. "
                    "Windows 7 or later runs it: corvane_win32ui_tests.exe "
                    "--gtest_filter=Windows.EveryControlHasItsAccessibleName";
  }
  const std::pair<const TopWindow*, const WindowControls*> windows[] = {
      {toolkit.windows.main(), &toolkit.windows.main()->designed()},
      {toolkit.windows.ext(), &toolkit.windows.ext()->designed()},
      {toolkit.windows.help(), &toolkit.windows.help()->designed()}};
  for (const auto& [window, controls] : windows) {
    for (const ControlDesign& row : window->design().controls) {
      if (row.kind == ControlKind::CommonDialog) continue;
      EXPECT_EQ(AccessibleNameOf(controls->hwnd(row.name)), AccessibleName(window->design(), row))
          << row.name;
    }
  }
}

TEST(Windows, ToolWindowsAreCentredOnTheMainWindowAndTheMainWindowIsOnTheTaskbar) {
  uitest::Toolkit toolkit;
  toolkit.windows.CreateMain();
  toolkit.windows.CreateExt();
  toolkit.windows.CreateHelp();
  RECT main;
  GetWindowRect(toolkit.windows.main()->hwnd(), &main);
  for (TopWindow* tool : {static_cast<TopWindow*>(toolkit.windows.ext()),
                          static_cast<TopWindow*>(toolkit.windows.help())}) {
    RECT rect;
    GetWindowRect(tool->hwnd(), &rect);
    // Integer halving of odd sums can round the two centres differently, hence the tolerance of 1
    // pixel.
    EXPECT_NEAR((rect.left + rect.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, (main.top + main.bottom) / 2, 1);
    EXPECT_TRUE(GetWindowLongW(tool->hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(tool->hwnd(), GW_OWNER), toolkit.windows.main()->hwnd());
  }
  const LONG mainStyle = GetWindowLongW(toolkit.windows.main()->hwnd(), GWL_STYLE);
  // The main window has no caption bar. WS_EX_APPWINDOW gives it a taskbar button, and the class
  // must carry an icon for that button.
  EXPECT_FALSE(mainStyle & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongW(toolkit.windows.main()->hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_NE(GetClassLongPtrW(toolkit.windows.main()->hwnd(), GCLP_HICON), 0u);
}

TEST(Windows, TheCheckBoxSwitchesTheControlsOfEachMode) {
  SystemProgram program;
  program.app.Start();
  program.app.Show(WindowName::frmMain);
  FrmMainWindow& main = *program.windows.main();
  const HWND box = main.designed().hwnd("Check1");
  // Each click flips the mode. The list starts from Multi, so the program begins in single mode,
  // and the last click checks that the switch back works.
  for (ViewMode mode : {ViewMode::Multi, ViewMode::Single, ViewMode::Multi}) {
    uitest::Click(box);
    EXPECT_EQ(main.controls().Check1.Value(), mode == ViewMode::Multi ? 1 : 0);
    for (const ModeControl& row : kModeControls) {
      SCOPED_TRACE(std::string(row.name));
      EXPECT_EQ(IsWindowVisible(main.designed().hwnd(row.name)) != FALSE, row.ShownIn(mode));
    }
  }
  // The program may set the greyed state; a click ticks the box again.
  main.controls().Check1.setValue(2);
  uitest::Click(box);
  EXPECT_EQ(main.controls().Check1.Value(), 1);
}

namespace {

// One 32-bit pixel per entry, rows top to bottom, each row width entries long. at(x, y) reads
// index y * width + x and does not check its bounds.
struct ArtPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgra;  // top-down
  std::uint32_t at(int x, int y) const {
    return bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

ArtPixels Read(HBITMAP bitmap) {
  BITMAP shape{};
  GetObjectW(bitmap, sizeof shape, &shape);
  // The buffer is sized width times height; at 32 bits per pixel, DIB rows need no padding.
  ArtPixels pixels{shape.bmWidth, shape.bmHeight, {}};
  pixels.bgra.resize(static_cast<std::size_t>(shape.bmWidth) *
                     static_cast<std::size_t>(shape.bmHeight));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shape.bmWidth;
  // A negative height asks GetDIBits for rows top-down, the order that at() expects.
  info.bmiHeader.biHeight = -shape.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(shape.bmHeight), pixels.bgra.data(), &info,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The largest difference of one channel among the bytes at bits 0, 8 and 16; the top byte is
// ignored. For example, 0x00102030 and 0x00152010 differ by 32 in the lowest byte, 0 in the middle
// one and 5 in the third, so the result is 32.
int Distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

}  // namespace

// The art as stored at 96 DPI, and the same picture scaled at 144.
TEST(Windows, TheArtIsShownAtItsSizeAndScaledAtOtherDpis) {
  struct Case {
    const wchar_t* art;
    int width;
    int height;
  };
  for (const Case& c : {Case{kSplashArt, 357, 308}, Case{kBackgroundArt, 576, 360}}) {
    HBITMAP natural = LoadArt(c.art, 96);
    HBITMAP scaled = LoadArt(c.art, 144);
    ASSERT_NE(natural, nullptr);
    ASSERT_NE(scaled, nullptr);
    const ArtPixels a = Read(natural);
    const ArtPixels b = Read(scaled);
    DeleteObject(natural);
    DeleteObject(scaled);
    EXPECT_EQ(a.width, c.width);
    EXPECT_EQ(a.height, c.height);
    // 144/96 is 3/2, and MulDiv rounds: 357 becomes 536 (535.5 rounded), 308 becomes 462.
    EXPECT_EQ(b.width, MulDiv(c.width, 3, 2));
    EXPECT_EQ(b.height, MulDiv(c.height, 3, 2));
    // Sampled on a grid: the scaled picture is the same picture, apart from the
    // softening of edges.
    int differing = 0;
    int samples = 0;
    // Samples every 8 pixels, skipping a 4-pixel border, and maps each point to the scaled picture
    // by integer 3/2, so (12, 20) is compared with (18, 30). A sample differs when one channel is
    // off by more than 64; fewer than one sample in 20 may differ.
    for (int y = 4; y < a.height - 4; y += 8) {
      for (int x = 4; x < a.width - 4; x += 8) {
        ++samples;
        if (Distance(a.at(x, y), b.at(x * 3 / 2, y * 3 / 2)) > 64) ++differing;
      }
    }
    EXPECT_LT(differing, samples / 20) << differing << " of " << samples << " samples differ";
  }
  // An art name with no resource yields null and no bitmap.
  EXPECT_EQ(LoadArt(L"NO_SUCH_ART", 96), nullptr);
}

// Above 96 DPI the art comes from the drawing made for the next larger scale, 150 or
// 200 %: at 144 and 192 as drawn, pixel for pixel; between them scaled down from it.
TEST(Windows, TheArtAtEachScaleIsDrawnForIt) {
  struct Pick {
    UINT dpi;
    const wchar_t* suffix;
  };
  // 96 uses the base drawing. 120 and 144 use the 150 % one; 168, 192 and 288 use the 200 % one,
  // so scales above 200 % keep it too.
  for (const Pick& pick : {Pick{96, L""}, Pick{120, L"_150"}, Pick{144, L"_150"},
                           Pick{168, L"_200"}, Pick{192, L"_200"}, Pick{288, L"_200"}}) {
    EXPECT_EQ(ArtResourceFor(kSplashArt, pick.dpi), std::wstring(kSplashArt) + pick.suffix)
        << pick.dpi;
  }
  struct Case {
    const wchar_t* art;
    int width;
    int height;
  };
  for (const Case& c : {Case{kSplashArt, 357, 308}, Case{kBackgroundArt, 576, 360}}) {
    for (UINT dpi : {144u, 192u, 168u}) {
      SCOPED_TRACE(dpi);
      // The size expected at this DPI, e.g. 357 at 168 gives MulDiv(357, 168, 96) = 625 (624.75
      // rounded).
      const int width = MulDiv(c.width, static_cast<int>(dpi), 96);
      const int height = MulDiv(c.height, static_cast<int>(dpi), 96);
      HBITMAP shown = LoadArt(c.art, dpi);
      // The reference is the chosen drawing decoded straight to the target size. LoadArt must
      // match it pixel for pixel, both where the drawing's own scale is hit and at 168, where it
      // is scaled down.
      HBITMAP drawn = DecodedPng(ArtResourceFor(c.art, dpi).c_str(), width, height);
      ASSERT_NE(shown, nullptr);
      ASSERT_NE(drawn, nullptr) << "no drawing for this scale in the resources";
      const ArtPixels a = Read(shown);
      const ArtPixels b = Read(drawn);
      DeleteObject(shown);
      DeleteObject(drawn);
      ASSERT_EQ(a.width, width);
      ASSERT_EQ(a.height, height);
      ASSERT_EQ(b.width, width);
      int differing = 0;
      for (int y = 0; y < height; ++y) {
        // Any difference in any channel counts here, unlike the tolerant grid of the test above.
        for (int x = 0; x < width; ++x) differing += Distance(a.at(x, y), b.at(x, y)) > 0;
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// The icon holds the sizes Windows asks for, from 16 (100 %) to 256 (Explorer's
// largest view), each drawn for its size.
TEST(Windows, TheIconHoldsEverySizeWindowsAsksFor) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(bytes, nullptr);
  // GRPICONDIR: reserved, type, count; then 14-byte entries, width and height first (0
  // for 256).
  const int count = bytes[4] | (bytes[5] << 8);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const BYTE* entry = bytes + 6 + 14 * i;
    sizes.push_back(entry[0] == 0 ? 256 : entry[0]);
    // Each entry must be square.
    EXPECT_EQ(entry[0], entry[1]);
  }
  // Sorting lets the entries be stored in any order. Comparing with the whole vector requires each
  // size exactly once, with no extras and no duplicates.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}
