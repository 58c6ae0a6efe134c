// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/cursor.h"

// Defined by posix/cursor.cpp and win32/cursor.cpp.

namespace corvane::platform {

// GetCursorPos on Windows; nullptr elsewhere, where the toolkit knows the cursor.
std::unique_ptr<Cursor> MakeSystemCursor();

}  // namespace corvane::platform
