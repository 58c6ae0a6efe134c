// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace corvane::platform::win32 {

// The program holds text as UTF-8; Windows takes UTF-16.

// Throws Failure (the system's "No mapping for the Unicode character..." text) when
// the bytes are not UTF-8: a name that does not decode must not reach the system as
// some other name.
std::wstring Widen(std::string_view utf8);

// Never fails; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace corvane::platform::win32
