// SPDX-License-Identifier: MIT
#include "platform/win32/error_text.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {

std::string ErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text itself, which is why it is
  // released with LocalFree once copied.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code the system has no text for falls back to its number.
  if (length == 0 || text == nullptr) return "Error " + std::to_string(code);
  std::wstring words(text, length);
  LocalFree(text);
  // Trailing line breaks, spaces and tabs are trimmed so the text can sit inside a longer message.
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                            words.back() == L' ' || words.back() == L'\t')) {
    words.pop_back();
  }
  return Narrow(words);
}

}  // namespace corvane::platform::win32
