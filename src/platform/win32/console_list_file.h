// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "controls/list_file.h"

namespace corvane::platform::win32 {

// Standard output that is a console: the names go to it as UTF-16 through
// WriteConsoleW, so that it shows every name as it is, whatever its code page. A
// redirected standard output gets the ANSI code page instead, as list files do.
class ConsoleListFile final : public ListFile {
 public:
  explicit ConsoleListFile(HANDLE console) : console_(console) {}
  ConsoleListFile(const ConsoleListFile&) = delete;
  ConsoleListFile& operator=(const ConsoleListFile&) = delete;
  ~ConsoleListFile() override;

  // Whether the handle is a console's screen buffer.
  static bool IsConsole(HANDLE handle);

  void Write(std::string_view text) override;
  void WriteLine(std::string_view name) override;
  void Commit() override;
  LastByte OldLastByte() const override { return LastByte::None; }
  bool RollsBack() const override { return false; }

 private:
  void Flush();

  HANDLE console_;
  std::string pending_;  // UTF-8, whole names
};

}  // namespace corvane::platform::win32
