// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::platform::wine {

// The text of a Wine registry file: key names, value names and strings are written
// with C-like escapes (\n, \x41, \101, ...) that stand for UTF-16 code units; other
// bytes are UTF-8.

// The value of a hex digit in either case; -1 for any other character.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes escaped text from `pos` up to the first unescaped `end` into `out`, as
// UTF-8. Gives the position after `end`, or nullopt when the line ends first.
std::optional<std::size_t> DecodeEscaped(std::string_view line, std::size_t pos, char end,
                                         std::string& out);

}  // namespace corvane::platform::wine
