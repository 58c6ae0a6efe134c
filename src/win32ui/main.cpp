// SPDX-License-Identifier: MIT
#include "win32ui/native.h"

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "win32ui/console.h"
#include "win32ui/layout.h"
#include "win32ui/system_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything loads a library: COM, WIC and the dialogs take system DLLs from
  // the system folder only, never one planted beside the program or in the current
  // folder.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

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
