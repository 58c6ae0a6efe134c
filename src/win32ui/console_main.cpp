// SPDX-License-Identifier: MIT
// corvane.com: the console twin of corvane.exe, built from the same sources. A
// console-subsystem program is waited for by cmd.exe and PowerShell, which then hold
// its exit code, and cmd.exe prefers it to corvane.exe when the user types the bare
// name "corvane". Without arguments it starts the windows and returns at once.
#include "win32ui/native.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/win32/error_text.h"
#include "win32ui/console.h"
#include "win32ui/text.h"

namespace {

// corvane.exe beside this program, started without waiting: the windows.
int StartWindows() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) break;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  path =
      (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"corvane.exe";
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    const DWORD error = GetLastError();
    std::cerr << "corvane: " << corvane::win32ui::Utf8(path) << ": "
              << corvane::platform::win32::ErrorText(error) << "\n"
              << std::flush;
    return corvane::cli::kExitFailure;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
  // As corvane.exe: system DLLs from the system folder only.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  corvane::win32ui::ConnectToParentConsole();
  if (argc <= 1) return StartWindows();

  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(corvane::win32ui::Utf8(wargv[i]));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return corvane::cli::Main(argc, argv.data());
}
