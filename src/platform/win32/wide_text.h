// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace corvane::platform::win32 {

// The program holds text as UTF-8; Windows takes UTF-16.

// What becomes of bytes that are not UTF-8.
enum class BadBytes {
  // Throws Failure (the system's "No mapping for the Unicode character..." text): a
  // name that does not decode must not reach the system as some other name.
  Fail,
  // Each becomes U+FFFD; never fails. Only for text that is shown or compared and
  // never names anything to the system: a window's text, or a list's type-ahead that
  // compares a prefix cut by bytes, which can end inside a character.
  Replace,
};

std::wstring Widen(std::string_view utf8, BadBytes bad = BadBytes::Fail);

// Never fails; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace corvane::platform::win32
