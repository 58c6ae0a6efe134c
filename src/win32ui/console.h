// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <string_view>

namespace corvane::win32ui {

// A windows program has no console of its own. For the command line it writes to
// the standard handles it was given (a pipe or file when redirected), else to the
// console of the program that started it (a command prompt), when there is one.
// Standard output and standard error then carry the command line's text alike:
// UTF-16 through WriteConsoleW on a console, the ANSI code page elsewhere, lines
// ending in CR LF.
void ConnectToParentConsole();

// Writes UTF-8 text to a standard handle as above; false when the write fails.
bool WriteStandardText(HANDLE handle, std::string_view utf8);

}  // namespace corvane::win32ui
