// SPDX-License-Identifier: MIT
#include "win32ui/console.h"

#include "win32ui/native.h"

#include <cstdio>

namespace corvane::win32ui {

namespace {

bool Usable(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void ConnectToParentConsole() {
  const bool output = Usable(STD_OUTPUT_HANDLE);
  const bool error = Usable(STD_ERROR_HANDLE);
  if (output && error) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Only the streams that were not redirected go to the console.
  FILE* ignored = nullptr;
  if (!output) ignored = std::freopen("CONOUT$", "w", stdout);
  if (!error) ignored = std::freopen("CONOUT$", "w", stderr);
  (void)ignored;
}

}  // namespace corvane::win32ui
