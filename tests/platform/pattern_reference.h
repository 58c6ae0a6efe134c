// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

namespace corvane::testing {

// A slow, plainly correct matcher for one pattern part ('*' and '?', ASCII letters
// without case), by dynamic programming over (pattern position, name position): the
// oracle that the fast matcher is checked against.
class ReferenceMatcher {
 public:
  // Length of the character at name[at]: a well-formed UTF-8 sequence, else one byte.
  static std::size_t CharLength(std::string_view s, std::size_t at) {
    auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned lead = b(at);
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 1;
    for (int i = 1; i < length; ++i) {
      unsigned lo = 0x80, hi = 0xBF;
      if (i == 1 && lead == 0xE0) lo = 0xA0;
      if (i == 1 && lead == 0xED) hi = 0x9F;
      if (i == 1 && lead == 0xF0) lo = 0x90;
      if (i == 1 && lead == 0xF4) hi = 0x8F;
      unsigned next = b(at + static_cast<std::size_t>(i));
      if (next < lo || next > hi) return 1;
    }
    return static_cast<std::size_t>(length);
  }

  static bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
      std::size_t length = CharLength(s, i);
      if (length == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
      i += length;
    }
    return true;
  }

  static bool Matches(std::string_view pattern, std::string_view name) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    std::size_t m = pattern.size();
    std::size_t n = name.size();
    // at[i][j]: pattern from i matches name from j.
    std::vector<std::vector<char>> at(m + 1, std::vector<char>(n + 1, 0));
    at[m][n] = 1;
    for (std::size_t i = m; i-- > 0;) {
      for (std::size_t j = n + 1; j-- > 0;) {
        std::size_t step = j < n ? CharLength(name, j) : 0;
        char c = pattern[i];
        if (c == '*') {
          at[i][j] = at[i + 1][j] || (j < n && at[i][j + step]);
        } else if (c == '?') {
          at[i][j] = j < n && at[i + 1][j + step];
        } else {
          at[i][j] = j < n && fold(name[j]) == fold(c) && at[i + 1][j + 1];
        }
      }
    }
    return at[0][0];
  }
};

}  // namespace corvane::testing
