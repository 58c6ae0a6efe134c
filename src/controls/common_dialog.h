// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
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

  // The question asked before an existing file is returned under flag 2, in place of
  // the system's own "replace it?" (which is wrong where the names are appended): given
  // the file's name as the dialog shows it, the text of a Yes/No box captioned with the
  // program's title. Yes returns the file, No goes back to the dialog. Where the
  // system's dialog asks in its own words regardless, the toolkit asks this after it.
  // Unset: the system's own question.
  std::function<std::string(const std::string& name)> ExistingFileQuestion;
};

}  // namespace corvane
