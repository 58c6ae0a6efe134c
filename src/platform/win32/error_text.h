// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane::platform::win32 {

// The system's own description of a Win32 error code, in UTF-8, without the line
// break that FormatMessage puts at its end. An unknown code gives "Error <code>".
std::string ErrorText(unsigned long code);

}  // namespace corvane::platform::win32
