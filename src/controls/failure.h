// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// The one failure type of the program: every platform or control operation that
// fails throws it, carrying the system's own description of what went wrong.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& description) : std::runtime_error(description) {}
  std::string description() const { return what(); }
};

}  // namespace corvane
