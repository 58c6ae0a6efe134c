// SPDX-License-Identifier: MIT
#include "win32ui/top_window.h"

#include <commctrl.h>

#include "win32ui/child_control.h"
#include "win32ui/layout.h"
#include "win32ui/resources.h"
#include "win32ui/text.h"

namespace corvane::win32ui {

namespace {

// The registered class name. FromHandle compares a window's class against it before it reads that
// window's user data as a TopWindow.
constexpr wchar_t kClassName[] = L"CorvaneWindow";

// Registers the class on the first call only, through a function-local static. Later calls return
// the same atom and ignore their procedure argument, so every TopWindow shares Procedure.
ATOM RegisterClassOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // At 96 DPI; each window sets its own for its DPI.
    windowClass.hIcon = ProgramIcon(IconSize(false, 96));
    windowClass.hIconSm = ProgramIcon(IconSize(true, 96));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass);
  }();
  return atom;
}

using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Looks up the per-DPI frame adjustment in user32 at run time, once. It is null where the system
// lacks it, and OuterSize then falls back to the DPI-blind AdjustWindowRectEx.
AdjustForDpiFn AdjustForDpi() {
  static const auto adjust = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  return adjust;
}

}  // namespace

// design_ is kept by reference, so the design passed here must outlive the window.
TopWindow::TopWindow(const WindowDesign& design, DWORD style, DWORD exStyle, HWND owner)
    : design_(design), style_(style), exStyle_(exStyle) {
  RegisterClassOnce(&TopWindow::Procedure);
  const std::wstring caption = Wide(design.caption);
  // Created at the design size for 96 dots per inch, then fitted to the DPI of the
  // monitor it lands on.
  const SIZE outer = OuterSize(96);
  // Passing this as the create parameter lets Procedure attach the object at WM_NCCREATE. Messages
  // sent during creation therefore already reach HandleMessage, and hwnd_ is set there before
  // CreateWindowExW returns.
  hwnd_ =
      CreateWindowExW(exStyle_, kClassName, caption.c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                      outer.cx, outer.cy, owner, nullptr, GetModuleHandleW(nullptr), this);
  dpi_ = WindowDpi(hwnd_);
  // The window is only resized when its DPI differs from 96; SWP_NOMOVE keeps the position that
  // CW_USEDEFAULT chose.
  if (dpi_ != 96) {
    const SIZE scaled = OuterSize(dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, scaled.cx, scaled.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Replaces the class's 96-DPI icons with ones sized for this window's DPI; Relayout calls this
  // again on a DPI change.
  SetIcons();
}

void TopWindow::SetIcons() {
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(ProgramIcon(IconSize(true, dpi_))));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(ProgramIcon(IconSize(false, dpi_))));
}

// Clearing the user data first makes Procedure send the messages raised by DestroyWindow to
// DefWindowProcW. Otherwise they would reach HandleMessage on an object already being destroyed.
TopWindow::~TopWindow() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // Controls are released only after the window and its children are gone, and then the fonts and
  // brushes they were drawn with.
  owned_.clear();
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [key, brush] : brushes_) DeleteObject(brush);
  if (background_) DeleteObject(background_);
}

// Brushes are cached by colour. operator[] inserts a null entry on first use, which is then
// filled, so each colour creates one brush for the window's life.
HBRUSH TopWindow::SolidBrush(COLORREF colour) {
  HBRUSH& brush = brushes_[colour];
  if (!brush) brush = CreateSolidBrush(colour);
  return brush;
}

SIZE TopWindow::OuterSize(UINT dpi) const {
  // The design's client size at dpi is grown by the frame, caption and borders that style_ and
  // exStyle_ add; FALSE means no menu bar is counted.
  const SIZE client = ClientSize(design_, dpi);
  RECT rect{0, 0, client.cx, client.cy};
  if (const AdjustForDpiFn adjust = AdjustForDpi()) {
    adjust(&rect, style_, FALSE, exStyle_, dpi);
  } else {
    AdjustWindowRectEx(&rect, style_, FALSE, exStyle_);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

HWND TopWindow::CreateChild(ChildControl& control, const wchar_t* windowClass, DWORD style,
                            DWORD exStyle, std::wstring_view text, int id) {
  const ControlDesign& design = control.design();
  const RECT rect = ControlRect(design, dpi_);
  if (design.visible) style |= WS_VISIBLE;
  // Only controls with WS_TABSTOP are found by GetNextDlgTabItem when RestoreFocus falls back to
  // the tab order.
  if (TakesFocus(design)) style |= WS_TABSTOP;
  const std::wstring caption(text);
  // creating_ is set around the CreateWindowExW call because owner-drawn controls send
  // WM_MEASUREITEM before their handle is returned and stored in children_.
  creating_ = &control;
  HWND child = CreateWindowExW(exStyle, windowClass, caption.c_str(), WS_CHILD | style, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  creating_ = nullptr;
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font(design.font)), FALSE);
  // Only from here on can ChildOf route WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and colour messages to
  // the control.
  children_[child] = &control;
  return child;
}

// owned_ only keeps the control alive; messages reach it through children_ once it has called
// CreateChild.
ChildControl& TopWindow::Adopt(std::unique_ptr<ChildControl> control) {
  owned_.push_back(std::move(control));
  return *owned_.back();
}

// Fonts are cached by point size and boldness only. Any other field of FontDesign is not part of
// the key, and Relayout empties the cache when the DPI changes.
HFONT TopWindow::Font(const FontDesign& font) {
  const std::pair<double, bool> key{font.points, font.bold};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  HFONT created = CreateDesignFont(font, dpi_);
  fonts_[key] = created;
  return created;
}

ChildControl* TopWindow::ChildOf(HWND hwnd) const {
  const auto found = children_.find(hwnd);
  return found == children_.end() ? nullptr : found->second;
}

// A linear search in the map's handle order: where two controls share a name, the one with the
// lower handle value is returned.
ChildControl* TopWindow::ChildNamed(std::string_view name) const {
  for (const auto& [hwnd, child] : children_) {
    if (child->design().name == name) return child;
  }
  return nullptr;
}

// Takes ownership of brush and deletes the one it replaces, then has the whole client area erased
// and repainted.
void TopWindow::SetBackground(HBRUSH brush) {
  if (background_) DeleteObject(background_);
  background_ = brush;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

HBRUSH TopWindow::LookThrough(HWND child, HDC dc) const {
  // Without a background of its own, the window's controls get the system's button face colour.
  if (!background_) return GetSysColorBrush(COLOR_BTNFACE);
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
  // The brush's pattern is the window's whole background: shift it so that the part
  // behind the control lands under it.
  SetBrushOrgEx(dc, -rect.left, -rect.top, nullptr);
  return background_;
}

// A true result means the message was handled here and the caller should not dispatch it.
bool TopWindow::PreTranslate(const MSG& message) {
  if (message.message == WM_KEYDOWN) {
    const auto key = static_cast<UINT>(message.wParam);
    ChildControl* child = ChildOf(message.hwnd);
    if (!child) child = ChildOf(GetParent(message.hwnd));  // a combo box's edit part
    if (child && child->OnKeyDown(key)) return true;
    // The window's own keys (Enter and Esc in a dialog, the splash's way on), without
    // Ctrl, Alt or Shift, where the focused control left the key alone.
    const std::optional<Key> bound = KeyOf(key);
    // GetKeyState sets the high bit, making the value negative, while a key is down; >= 0 for all
    // three means no modifier is held.
    if (bound && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
      if (const WindowKeyBinding* binding = FindWindowKeyBinding(design_.name, *bound)) {
        return ActOn(*binding);
      }
    }
  } else if (message.message == WM_SYSCHAR) {
    const auto character = static_cast<wchar_t>(message.wParam);
    for (const auto& [hwnd, child] : children_) {
      if (child->Shown() && child->OnAccessKey(character)) return true;
    }
  }
  return false;
}

bool TopWindow::ClickButton(std::string_view name) {
  ChildControl* child = ChildNamed(name);
  // Hidden or disabled buttons are not clicked; false lets the key go on to the focused control.
  if (!child || !child->Shown() || !IsWindowEnabled(child->hwnd())) return false;
  // As the button's own click, but the focus stays with the control the key was
  // pressed on (BM_CLICK would press the button with the mouse and take it there).
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child->hwnd()), BN_CLICKED),
               reinterpret_cast<LPARAM>(child->hwnd()));
  return true;
}

// The result tells PreTranslate whether the key was used.
bool TopWindow::ActOn(const WindowKeyBinding& binding) {
  switch (binding.action) {
    case WindowKeyAction::ClickButton:
      return ClickButton(binding.target);
    case WindowKeyAction::Close:
      // As the close box: the program decides what it does.
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case WindowKeyAction::Continue:
      return Continue();
  }
  return false;
}

void TopWindow::RememberFocus() {
  // Focus on the window itself, or on a window outside this one, is not recorded.
  if (HWND focus = GetFocus(); focus && focus != hwnd_ && IsChild(hwnd_, focus)) {
    lastFocus_ = focus;
  }
}

bool TopWindow::RestoreFocus() {
  HWND target = lastFocus_;
  if (!target || !IsChild(hwnd_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
    // A null start gives the first control with WS_TABSTOP.
    target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  }
  // Also returns false when the window has no control with WS_TABSTOP to give the focus to.
  if (!target || target == hwnd_) return false;
  SetFocus(target);
  return true;
}

void TopWindow::CentreOnScreen() {
  RECT window;
  GetWindowRect(hwnd_, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The monitor the window is on, or the primary one when it is on none. rcWork leaves out the
  // taskbar.
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // A 400-wide window in a work area from 0 to 1920 goes to x = (1920 − 400) / 2 = 760.
  SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TopWindow::CentreOver(HWND owner) {
  if (!owner) {
    CentreOnScreen();
    return;
  }
  RECT over;
  RECT window;
  GetWindowRect(owner, &over);
  GetWindowRect(hwnd_, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // An owner spanning x 100 to 700 and a window 200 wide give x = (100 + 700 − 200) / 2 = 300, so
  // both centres fall at 400.
  SetWindowPos(hwnd_, nullptr, (over.left + over.right - width) / 2,
               (over.top + over.bottom - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TopWindow::Relayout(UINT dpi) {
  // dpi_ must be set before the fonts are rebuilt, because Font creates each one at dpi_ when a
  // control asks again below.
  dpi_ = dpi;
  SetIcons();
  for (auto& [key, font] : fonts_) DeleteObject(font);
  fonts_.clear();
  for (const auto& [hwnd, child] : children_) {
    const RECT rect = ControlRect(child->design(), dpi);
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font(child->design().font)), TRUE);
    child->OnRelayout(dpi);
  }
  // Gives a subclass the chance to rebuild its background for the new size.
  OnBackgroundResized();
}

TopWindow* TopWindow::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  wchar_t name[32];
  // Checking the class first keeps the user data of other windows from being read as a TopWindow;
  // the buffer of 32 has room for kClassName.
  if (!GetClassNameW(hwnd, name, 32) || lstrcmpW(name, kClassName) != 0) return nullptr;
  return reinterpret_cast<TopWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK TopWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the create parameter. Messages before it find no
  // user data and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TopWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TopWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT TopWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Commands with no matching child, such as those from menus or accelerators with lParam 0,
      // fall through to DefWindowProcW.
      if (ChildControl* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        child->OnCommand(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (ChildControl* child = ChildOf(header->hwndFrom)) {
        LRESULT result = 0;
        // The control may decline, which leaves the notification to default handling.
        if (child->OnNotify(*header, result)) return result;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ChildControl* child = ChildOf(item->hwndItem)) {
        child->OnDrawItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      for (const auto& [hwnd, child] : children_) {
        // WM_MEASUREITEM carries only the control ID, not its handle, so children are matched by
        // GetDlgCtrlID.
        if (GetDlgCtrlID(hwnd) == static_cast<int>(item->CtlID)) {
          child->OnMeasureItem(*item);
          return TRUE;
        }
      }
      // Controls measure before CreateWindowEx returns, before they are known here.
      if (creating_) {
        creating_->OnMeasureItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (ChildControl* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        // A null brush leaves the control with the system's default colours.
        if (HBRUSH brush = child->OnColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_ERASEBKGND:
      if (background_) {
        RECT client;
        GetClientRect(hwnd_, &client);
        auto* dc = reinterpret_cast<HDC>(wParam);
        // The origin goes back to the client corner, the alignment LookThrough reproduces for each
        // control.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &client, background_);
        return 1;
      }
      break;
    case WM_CLOSE:
      // The program decides what a close does; the window goes with the logic.
      if (closedFromOutside) {
        // The handler is copied before the call, so it may reassign or clear closedFromOutside
        // without destroying the function that is running.
        const std::function<void()> report = closedFromOutside;
        report();
      }
      // Returning 0 without calling DefWindowProcW keeps the window from being destroyed.
      return 0;
    case WM_ACTIVATE:
      // As a dialog does: the focus leaves with the window and comes back to the same
      // control; the first time (or when that control went) to the first in the tab
      // order.
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
      } else if (!HIWORD(wParam) && RestoreFocus()) {  // not while minimised
        // Returning 0 keeps DefWindowProcW from putting the focus on the window itself.
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // The window itself takes the focus when it is activated while minimised and
      // keeps it through the restore: pass it on to the control that had it.
      if (!IsIconic(hwnd_) && RestoreFocus()) return 0;
      break;
    case WM_SIZE:
      // After a restore from minimised, the window may still hold the focus itself, so it is
      // passed on to a control.
      if (wParam != SIZE_MINIMIZED && GetFocus() == hwnd_) RestoreFocus();
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // The window first moves to the rectangle the system suggests for the new DPI, and only then
      // are controls laid out; HIWORD(wParam) is the new vertical DPI.
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Relayout(HIWORD(wParam));
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace corvane::win32ui
