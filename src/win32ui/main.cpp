// SPDX-License-Identifier: MIT
#include "win32ui/native.h"

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "win32ui/console.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything loads a library: COM, WIC and the dialogs take system DLLs from
  // the system folder only, never one planted beside the program or in the current
  // folder. Looked up at run time: a Windows 7 without update KB2533623 lacks it, and
  // an import of it would stop the program from loading there at all.
  using SetDirectoriesFn = BOOL(WINAPI*)(DWORD);
  if (const auto setDirectories = reinterpret_cast<SetDirectoriesFn>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")))) {
    setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  } else {
    // Without it, at least the current folder leaves the search order.
    SetDllDirectoryW(L"");
  }

  std::vector<std::string> args;
  for (int i = 0; i < __argc; ++i) args.push_back(corvane::win32ui::Utf8(__wargv[i]));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  // Scripts run without windows: the command line never shows one.
  if (corvane::cli::WantsCommandLine(argc, argv.data())) {
    corvane::win32ui::ConnectToParentConsole();
    return corvane::cli::Main(argc, argv.data());
  }
  corvane::win32ui::SetUpProcess();
  corvane::win32ui::SystemProgram program;
  program.app.Start();
  return corvane::win32ui::RunMessageLoop();
}
