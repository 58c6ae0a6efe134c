// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace corvane::testing {

// A short, plain rendering of a test value for the test's name: letters, digits and
// ".*?-_" as they are, any other byte as %XX, and at most `limit` bytes followed by
// the full length. Test runners take names apart at blanks and semicolons.
inline std::string CaseName(std::string_view text, std::size_t limit = 24) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::string_view(".*?-_").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  if (text.size() > limit) out += "...(" + std::to_string(text.size()) + ")";
  return out.empty() ? "(empty)" : out;
}

}  // namespace corvane::testing
