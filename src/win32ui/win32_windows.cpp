// SPDX-License-Identifier: MIT
#include "win32ui/win32_windows.h"

#include "app/event_entry.h"
#include "win32ui/events.h"
#include "win32ui/program_windows.h"

namespace corvane::win32ui {

namespace {

constexpr UINT kReap = WM_APP + 2;

std::size_t Slot(WindowName name) {
  return static_cast<std::size_t>(name);
}

}  // namespace

Win32Windows::Win32Windows(const platform::DriveMap& drives, platform::Lister& lister)
    : drives_(drives), lister_(lister) {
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
  SetWindowLongPtrW(reaper_, GWLP_USERDATA, 0);
  DestroyWindow(reaper_);
  // Owned windows go before their owner.
  for (WindowName name :
       {WindowName::frmExt, WindowName::Form1, WindowName::frmMain, WindowName::frmSplash}) {
    windows_[Slot(name)].reset();
  }
  discarded_.clear();
}

LRESULT CALLBACK Win32Windows::Reaper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReap) {
    if (auto* self = reinterpret_cast<Win32Windows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      std::vector<std::unique_ptr<TopWindow>> gone = std::move(self->discarded_);
      self->discarded_.clear();
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TopWindow* Win32Windows::window(WindowName name) const {
  return windows_[Slot(name)].get();
}
FrmSplashWindow* Win32Windows::splash() const {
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

void Win32Windows::Adopt(WindowName name, std::unique_ptr<TopWindow> window) {
  window->closedFromOutside = [this, name] {
    Discard(name);
    if (Closed) AtEventEntry(EventDiagnostics(), [&] { Closed(name); });
  };
  windows_[Slot(name)] = std::move(window);
}

SplashControls& Win32Windows::CreateSplash() {
  if (!splash()) Adopt(WindowName::frmSplash, std::make_unique<FrmSplashWindow>());
  return splash()->controls();
}

MainControls& Win32Windows::CreateMain() {
  if (!main()) Adopt(WindowName::frmMain, std::make_unique<FrmMainWindow>(drives_, lister_));
  return main()->controls();
}

ExtControls& Win32Windows::CreateExt() {
  if (!ext()) {
    Adopt(WindowName::frmExt, std::make_unique<FrmExtWindow>(main() ? main()->hwnd() : nullptr));
  }
  return ext()->controls();
}

HelpControls& Win32Windows::CreateHelp() {
  if (!help()) {
    Adopt(WindowName::Form1, std::make_unique<Form1Window>(main() ? main()->hwnd() : nullptr));
  }
  return help()->controls();
}

void Win32Windows::Show(WindowName name) {
  TopWindow* shown = window(name);
  if (!shown || ended_) return;
  HWND hwnd = shown->hwnd();
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
}

void Win32Windows::Hide(WindowName name) {
  if (TopWindow* hidden = window(name)) ShowWindow(hidden->hwnd(), SW_HIDE);
}

void Win32Windows::Destroy(WindowName name) {
  Discard(name);
}

void Win32Windows::Discard(WindowName name) {
  std::unique_ptr<TopWindow> gone = std::move(windows_[Slot(name)]);
  if (!gone) return;
  gone->closedFromOutside = nullptr;
  ShowWindow(gone->hwnd(), SW_HIDE);
  discarded_.push_back(std::move(gone));
  PostMessageW(reaper_, kReap, 0, 0);
}

void Win32Windows::Minimize(WindowName name) {
  if (TopWindow* minimized = window(name)) ShowWindow(minimized->hwnd(), SW_MINIMIZE);
}

void Win32Windows::End() {
  ended_ = true;
  for (const std::unique_ptr<TopWindow>& window : windows_) {
    if (window) ShowWindow(window->hwnd(), SW_HIDE);
  }
  PostQuitMessage(0);
}

void DispatchProgramMessage(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (TopWindow* window = TopWindow::FromHandle(root)) {
    if (window->PreTranslate(message)) return;
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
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
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchProgramMessage(message);
  }
  return true;
}

}  // namespace corvane::win32ui
