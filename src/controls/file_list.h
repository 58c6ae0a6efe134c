// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/event.h"
#include "controls/list_entries.h"

namespace corvane {

// A file list: one entry per file of folder Path whose bare name matches Pattern.
// Each write of Path or Pattern refreshes the entries before it returns.
class FileList : public ListEntries {
 public:
  virtual std::string Path() const = 0;
  // Throws Failure, leaving the entries as they were, when the folder cannot be read.
  virtual void setPath(const std::string& path) = 0;
  virtual std::string Pattern() const = 0;
  virtual void setPattern(const std::string& pattern) = 0;
  // The bare name of the current entry (the one last double-clicked or activated).
  virtual std::string FileName() const = 0;

  Event DblClick;
};

}  // namespace corvane
