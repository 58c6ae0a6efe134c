// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace corvane {

// Where the program leaves a trace of the failures it lets go: nothing the user
// sees, something a developer can switch on. The toolkit decides where it goes.
class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // A failure a handler skipped on purpose (resume-next, silent end).
  virtual void Skipped(std::string_view description) = 0;
  // A failure no handler caught, dropped where its event entered the program.
  virtual void Dropped(std::string_view description) = 0;
};

}  // namespace corvane
