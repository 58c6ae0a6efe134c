// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/event.h"

namespace corvane {

class FolderList {
 public:
  virtual ~FolderList() = default;
  virtual std::string Path() const = 0;
  // Shows the folder; throws Failure, leaving Path unchanged, when it cannot be
  // opened. Raises Change only when the folder actually changed.
  virtual void setPath(const std::string& path) = 0;

  Event Change;
};

}  // namespace corvane
