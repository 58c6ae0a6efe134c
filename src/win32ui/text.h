// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <string>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace corvane::win32ui {

// Text shown in the windows, for the system and back: the platform layer's one
// converter, never failing (bytes that are not UTF-8 show as U+FFFD). A name that the
// system acts on (a path, a file name's extension, a pattern that picks files) goes
// through platform::win32::Widen, which refuses them.
inline std::wstring Wide(std::string_view utf8) {
  return platform::win32::Widen(utf8, platform::win32::BadBytes::Replace);
}
inline std::string Utf8(std::wstring_view wide) {
  return platform::win32::Narrow(wide);
}

// The text of a window in UTF-8.
std::string WindowText(HWND window);

}  // namespace corvane::win32ui
