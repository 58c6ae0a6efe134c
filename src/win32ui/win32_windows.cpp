// SPDX-License-Identifier: MIT
#include "win32ui/win32_windows.h"

#include "controls/event_entry.h"
#include "listing/lister.h"
#include "win32ui/events.h"
#include "win32ui/program_windows.h"
#include "win32ui/resources.h"

namespace corvane::win32ui {

namespace {

// Posted by DeleteLater to the reaper window, and handled only by Reaper.
constexpr UINT kReap = WM_APP + 2;

HWND HandleOf(const TopWindow* window) {
  // A null window gives a null owner, so the extension and help windows made before the main
  // window have no owner.
  return window ? window->hwnd() : nullptr;
}

}  // namespace

Win32Windows::Win32Windows(const paths::DriveMap& drives, listing::Lister& lister)
    : WindowSlots(EventDiagnostics()), drives_(drives), lister_(lister) {
  // A message-only window (HWND_MESSAGE) whose sole work is receiving kReap; the instance pointer
  // in its user data lets the static Reaper reach discarded_.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Windows::Reaper;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CorvaneReaper";
  RegisterClassExW(&windowClass);  // fails harmlessly when registered before
  reaper_ = CreateWindowExW(0, L"CorvaneReaper", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(reaper_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Windows::~Win32Windows() {
  // The pointer is cleared first, so a kReap reaching Reaper from here on finds no instance and
  // does nothing.
  SetWindowLongPtrW(reaper_, GWLP_USERDATA, 0);
  DestroyWindow(reaper_);
  // Windows still waiting in discarded_ are freed here, as the reaper can no longer be posted to.
  DeleteAll();  // owned windows before their owner
  discarded_.clear();
}

LRESULT CALLBACK Win32Windows::Reaper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReap) {
    if (auto* self = reinterpret_cast<Win32Windows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      // The windows are moved out and freed when gone leaves the block, after discarded_ is
      // emptied; a destructor that calls DeleteLater then adds to an empty list and posts a new
      // kReap. Several posts for one batch are harmless, as later ones find the list empty.
      std::vector<std::unique_ptr<TopWindow>> gone = std::move(self->discarded_);
      self->discarded_.clear();
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

FrmSplashWindow* Win32Windows::splash() const {
  // The Create functions below fill each slot only with the matching window type, which the
  // static_cast relies on.
  return static_cast<FrmSplashWindow*>(window(WindowName::frmSplash));
}
FrmMainWindow* Win32Windows::main() const {
  return static_cast<FrmMainWindow*>(window(WindowName::frmMain));
}
FrmExtWindow* Win32Windows::ext() const {
  return static_cast<FrmExtWindow*>(window(WindowName::frmExt));
}
Form1Window* Win32Windows::help() const {
  return static_cast<Form1Window*>(window(WindowName::Form1));
}

SplashControls& Win32Windows::CreateSplash() {
  return Create(WindowName::frmSplash, [] { return std::make_unique<FrmSplashWindow>(); })
      .controls();
}

MainControls& Win32Windows::CreateMain() {
  return Create(WindowName::frmMain,
                [&] { return std::make_unique<FrmMainWindow>(drives_, lister_); })
      .controls();
}

ExtControls& Win32Windows::CreateExt() {
  return Create(WindowName::frmExt,
                [&] { return std::make_unique<FrmExtWindow>(HandleOf(main())); })
      .controls();
}

HelpControls& Win32Windows::CreateHelp() {
  return Create(WindowName::Form1, [&] { return std::make_unique<Form1Window>(HandleOf(main())); })
      .controls();
}

std::string Win32Windows::HelpText() const {
  return ReadTextResource(kHelpText);
}

void Win32Windows::ShowOnScreen(WindowName, TopWindow& shown) {
  HWND hwnd = shown.hwnd();
  // SW_SHOW alone leaves a minimised window minimised, so it is restored first.
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
}

void Win32Windows::HideFromScreen(WindowName, TopWindow& hidden) {
  ShowWindow(hidden.hwnd(), SW_HIDE);
}

void Win32Windows::DeleteLater(WindowName, std::unique_ptr<TopWindow> gone) {
  // Not deleted now, because the caller may be running inside one of this window's handlers; the
  // posted kReap frees it after the current message has returned to the loop.
  discarded_.push_back(std::move(gone));
  PostMessageW(reaper_, kReap, 0, 0);
}

void Win32Windows::Minimize(WindowName name) {
  if (TopWindow* minimized = window(name)) {
    // The focus is saved before SW_MINIMIZE, because minimising moves it away.
    minimized->RememberFocus();
    ShowWindow(minimized->hwnd(), SW_MINIMIZE);
  }
}

void Win32Windows::End() {
  EndAll();
  // The 0 comes back as WM_QUIT's wParam, which RunMessageLoop returns as the exit code.
  PostQuitMessage(0);
}

void DispatchProgramMessage(MSG& message) {
  // GA_ROOT maps a message for any child control to its top-level window, so keys typed in a
  // control reach that window's key handling; a thread message with no window goes straight to
  // dispatch.
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (TopWindow* window = TopWindow::FromHandle(root)) {
    // The window's own keys come first, then dialog navigation (Tab and access keys); whichever of
    // them takes the message stops it from being translated and dispatched.
    if (!window->PreTranslate(message) && !IsDialogMessageW(root, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Where the focus went, for the window to give it back: a minimise takes it away
    // before the window hears of it. Looked up again, as the message may have ended
    // the window.
    if (TopWindow* still = TopWindow::FromHandle(root)) still->RememberFocus();
    return;
  }
  // Messages for windows that are not the program's top windows are dispatched plainly.
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  // GetMessageW gives 0 for WM_QUIT and -1 on an error, which ends the loop with exit code 1.
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    DispatchProgramMessage(message);
  }
  return static_cast<int>(message.wParam);
}

bool PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The WM_QUIT is posted again, so the outer RunMessageLoop still sees it and ends; otherwise
      // the pump would swallow the quit.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchProgramMessage(message);
  }
  return true;
}

}  // namespace corvane::win32ui
