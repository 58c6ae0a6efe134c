// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The file pattern an extension makes, exactly as typed: blanks, dots and
// semicolons are the user's to give ("txt;doc" gives "*.txt;doc"). Patterns are only
// ever matched against bare names, so typed text cannot reach outside a folder.
inline std::string ExtensionPattern(std::string_view typed) {
  return "*." + std::string(typed);
}

}  // namespace corvane
