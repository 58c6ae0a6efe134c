// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

// The one failure type of the program: every platform or control operation that
// fails throws it, carrying the system's own description of what went wrong.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& description) : std::runtime_error(description) {}
  std::string description() const { return what(); }
};

// A file name as a message shows it: control characters written as escapes, never
// performed, so that a name cannot move the cursor, retitle or clear a terminal, or
// break a message box's lines. CR, LF and TAB as \r, \n, \t; the other C0 controls
// and DEL as \xNN; the C1 controls and the line and paragraph separators (U+0085,
// U+2028, U+2029 in UTF-8) as \uNNNN. Everything else, backslashes included, as is.
inline std::string EscapedName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    char escape[8];
    if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else if (byte == 0xC2 && at + 1 < name.size() &&
               static_cast<unsigned char>(name[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(name[at + 1]) <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(name[++at]));
      shown += escape;
    } else if (byte == 0xE2 && at + 2 < name.size() && name[at + 1] == '\x80' &&
               (name[at + 2] == '\xA8' || name[at + 2] == '\xA9')) {
      shown += name[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      at += 2;
    } else {
      shown += name[at];
    }
  }
  return shown;
}

}  // namespace corvane
