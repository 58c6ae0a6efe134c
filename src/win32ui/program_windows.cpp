// SPDX-License-Identifier: MIT
#include "win32ui/program_windows.h"

#include <cmath>

#include "listing/lister.h"
#include "ui/controls_by_name.h"
#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/resources.h"
#include "win32ui/win32_services.h"

namespace corvane::win32ui {

namespace {

constexpr DWORD kToolStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kToolExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;

// A brush of the art at the window's DPI.
HBRUSH ArtBrush(const wchar_t* art, HWND window) {
  // The art is loaded at the window's current DPI each time. When it cannot be loaded, the window
  // gets a plain black brush instead of no brush at all.
  HBITMAP bitmap = LoadArt(art, WindowDpi(window));
  if (!bitmap) return CreateSolidBrush(RGB(0, 0, 0));
  HBRUSH brush = CreatePatternBrush(bitmap);
  // CreatePatternBrush copies the bitmap, so deleting it here leaves the brush intact.
  DeleteObject(bitmap);  // the brush keeps its own copy
  return brush;
}

}  // namespace

// On the taskbar and in Alt+Tab like any program's window: a user who covered it with
// another window finds it there, and a keyboard user can switch to it.
FrmSplashWindow::FrmSplashWindow()
    : TopWindow(frmSplashDesign(), WS_POPUP | WS_CLIPCHILDREN, WS_EX_APPWINDOW, nullptr) {
  // Called explicitly in this constructor: while TopWindow is being constructed, a virtual call
  // would not reach this override.
  OnBackgroundResized();
  SetAccessibleName(hwnd(), std::string(kSplashAccessibleName));
  CentreOnScreen();
}

void FrmSplashWindow::OnBackgroundResized() {
  SetBackground(ArtBrush(kSplashArt, hwnd()));
}

LRESULT FrmSplashWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  int button = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The codes match ButtonSet's: 1 left, 2 right, 4 middle. A double click's second press
      // counts as one more press.
      button = 1;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      button = 2;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      button = 4;
      break;
    default:
      return TopWindow::HandleMessage(message, wParam, lParam);
  }
  // Client pixels back to design twips. At 96 DPI one pixel is kTwipsPerPixel twips; at 192 DPI it
  // is half that, so a click at pixel 100 lands at 50 × kTwipsPerPixel twips.
  const float twips = static_cast<float>(kTwipsPerPixel) * 96.0f / static_cast<float>(dpi());
  // The words are cast to short so that the coordinates keep their sign. Returning 0 keeps these
  // presses from TopWindow's own handling.
  RaiseFromWin32(controls_.MouseDown, button, ShiftState(),
                 static_cast<float>(static_cast<short>(LOWORD(lParam))) * twips,
                 static_cast<float>(static_cast<short>(HIWORD(lParam))) * twips);
  return 0;
}

bool FrmSplashWindow::Continue() {
  RaiseFromWin32(controls_.Press);
  return true;
}

FrmMainWindow::FrmMainWindow(const paths::DriveMap& drives, listing::Lister& lister)
    : TopWindow(frmMainDesign(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, nullptr),
      designed_(*this, WindowControls::Needs{&drives, &lister, false}) {
  // The background art is dark: text drawn straight on it is light.
  setTextColour(ColorOf(Colour::Menu));
  // Set after the text colour. controls_ is filled only once designed_ is complete, because
  // MainControlsByName reads its controls and save dialog.
  OnBackgroundResized();
  const WindowControls& c = designed_;
  controls_ = std::make_unique<MainControls>(MainControlsByName(c, c.saveDialog(), *this));
  CentreOnScreen();
}

FrmMainWindow::~FrmMainWindow() = default;

void FrmMainWindow::OnBackgroundResized() {
  SetBackground(ArtBrush(kBackgroundArt, hwnd()));
}

float FrmMainWindow::Left() const {
  RECT rect;
  GetWindowRect(hwnd(), &rect);
  // Screen pixels to twips at the screen's scale, not the window's DPI. Move divides by the same
  // factors: with, say, 15 twips per pixel, a left of 1500 puts the window at pixel 100.
  return static_cast<float>(rect.left) * Win32Screen().TwipsPerPixelX();
}

float FrmMainWindow::Top() const {
  RECT rect;
  GetWindowRect(hwnd(), &rect);
  return static_cast<float>(rect.top) * Win32Screen().TwipsPerPixelY();
}

void FrmMainWindow::Move(double left, double top) {
  const Win32Screen screen;
  // Only the position changes: the size and z-order stay, and the window is not activated while it
  // is dragged.
  SetWindowPos(hwnd(), nullptr, static_cast<int>(std::lround(left / screen.TwipsPerPixelX())),
               static_cast<int>(std::lround(top / screen.TwipsPerPixelY())), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

FrmExtWindow::FrmExtWindow(HWND owner)
    : TopWindow(frmExtDesign(), kToolStyle, kToolExStyle, owner),
      designed_(*this, WindowControls::Needs{}) {
  // A solid colour and no art, so this window has no OnBackgroundResized of its own.
  SetBackground(CreateSolidBrush(ColorOf(Colour::InactiveTitle)));
  const WindowControls& c = designed_;
  controls_ = std::make_unique<ExtControls>(ExtControlsByName(c));
  CentreOver(owner);
}

FrmExtWindow::~FrmExtWindow() = default;

LRESULT FrmExtWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Each opening starts at the first stop of the tab order, the typed extension.
  if (message == WM_SHOWWINDOW && wParam) {
    // Posted rather than set at once, so focus moves only after the showing has been handled.
    // lParam TRUE marks wParam as the control's handle, which the branch below hands to SetFocus.
    PostMessageW(hwnd(), WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(designed_.hwnd(FocusOnOpening(design())->name)), TRUE);
  } else if (message == WM_NEXTDLGCTL && LOWORD(lParam)) {
    // Answered here instead of being left to TopWindow; the message is consumed.
    SetFocus(reinterpret_cast<HWND>(wParam));
    return 0;
  }
  return TopWindow::HandleMessage(message, wParam, lParam);
}

Form1Window::Form1Window(HWND owner)
    : TopWindow(Form1Design(), kToolStyle, kToolExStyle, owner),
      designed_(*this, WindowControls::Needs{nullptr, nullptr, true}) {
  // The help window's controls are only Text1, looked up by name among the designed controls.
  controls_ =
      std::unique_ptr<HelpControls>(new HelpControls{.Text1 = designed_.get<TextBox>("Text1")});
  CentreOver(owner);
}

Form1Window::~Form1Window() = default;

}  // namespace corvane::win32ui
