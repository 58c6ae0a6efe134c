// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/event.h"

namespace corvane {

class DriveList {
 public:
  virtual ~DriveList() = default;
  // Text naming the drive shown; its first character is the drive letter, and the
  // folder list accepts the whole text as a Path.
  virtual std::string Drive() const = 0;

  // Raised when the user picks another drive; Drive() already names it.
  Event Change;
};

}  // namespace corvane
