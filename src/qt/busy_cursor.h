// SPDX-License-Identifier: MIT
#pragma once

namespace corvane::qt {

// Shows the busy cursor for as long as it lives, over every window of the program.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_ = false;
};

}  // namespace corvane::qt
