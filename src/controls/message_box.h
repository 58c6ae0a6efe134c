// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane {

// A modal message box with a single OK button and no icon; returns when dismissed.
class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void Show(const std::string& text, const std::string& title) = 0;
};

}  // namespace corvane
