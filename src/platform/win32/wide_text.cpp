// SPDX-License-Identifier: MIT
#include "platform/win32/wide_text.h"

#include <windows.h>

#include "controls/failure.h"
#include "platform/win32/error_text.h"

namespace corvane::platform::win32 {

// Asks the system twice: first with no buffer to learn the length in UTF-16 units, then converts
// into a string of exactly that length.
std::wstring Widen(std::string_view utf8, BadBytes bad) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // Without MB_ERR_INVALID_CHARS, bytes that are not UTF-8 become U+FFFD instead of failing the
  // call.
  const DWORD flags = bad == BadBytes::Fail ? MB_ERR_INVALID_CHARS : 0;
  const int length = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
  if (length == 0) {
    // Under Replace, any failure of the call yields empty text rather than an exception.
    if (bad == BadBytes::Replace) return {};
    throw Failure(ErrorText(GetLastError()));
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, wide.data(), length) != length) {
    if (bad == BadBytes::Replace) return {};
    throw Failure(ErrorText(GetLastError()));
  }
  return wide;
}

// Uses the same two calls as Widen, counting UTF-8 bytes; flags of 0 make an unpaired surrogate
// U+FFFD.
std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace corvane::platform::win32
