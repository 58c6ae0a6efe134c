// SPDX-License-Identifier: MIT
#include "win32ui/text.h"

#include <cstddef>

namespace corvane::win32ui {

// The buffer holds the reported length plus a null; resizing to the count actually copied drops
// the null and any unused room.
std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Utf8(text);
}

}  // namespace corvane::win32ui
