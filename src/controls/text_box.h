// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "controls/event.h"

namespace corvane {

class TextBox {
 public:
  virtual ~TextBox() = default;
  virtual std::string Text() const = 0;
  virtual void setText(const std::string& text) = 0;

  Event Click;
};

// A multi-line box's lines end in CR LF, whichever of LF or CR LF the program wrote.
inline std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace corvane
