// SPDX-License-Identifier: MIT
// The least a Win32 program does to show one window: the yardstick for the start of
// corvane.exe (bench/win32/run.sh).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_LBUTTONDOWN || message == WM_CLOSE) PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = L"Minimal";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"Minimal", L"Minimal", WS_POPUP, 300, 200, 357, 308, nullptr,
                                nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
