// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane {

// The Save As dialog. Flags: 2 asks before returning an existing file, 8 leaves the
// process's current folder as it was.
class CommonDialog {
 public:
  static constexpr int cdlOFNOverwritePrompt = 2;
  static constexpr int cdlOFNNoChangeDir = 8;

  virtual ~CommonDialog() = default;
  virtual void setCancelError(bool cancelError) = 0;
  virtual void setFlags(int flags) = 0;
  // Modal. Returns once the user confirmed a file; throws Failure on cancel when
  // CancelError is set.
  virtual void ShowSave() = 0;
  // The full path the user confirmed last; the next dialog starts from it.
  virtual std::string FileName() const = 0;
};

}  // namespace corvane
