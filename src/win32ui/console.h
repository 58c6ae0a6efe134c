// SPDX-License-Identifier: MIT
#pragma once

namespace corvane::win32ui {

// A windows program has no console of its own. For the command line it writes to
// the standard handles it was given (a pipe or file when redirected), else to the
// console of the program that started it (a command prompt), when there is one.
void ConnectToParentConsole();

}  // namespace corvane::win32ui
