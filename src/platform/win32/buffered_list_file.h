// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "controls/list_file.h"

namespace corvane::platform::win32 {

// Writes gather in a buffer, converted to the ANSI code page as they come. The first
// failure sticks: a file that failed once never commits.
class BufferedListFile : public ListFile {
 public:
  explicit BufferedListFile(HANDLE file) : file_(file), codePage_(GetACP()) {}
  BufferedListFile(const BufferedListFile&) = delete;
  BufferedListFile& operator=(const BufferedListFile&) = delete;
  ~BufferedListFile() override { CloseFile(); }

  void Write(std::string_view text) override;
  void WriteLine(std::string_view name) override;

  LastByte OldLastByte() const override { return LastByte::None; }
  bool RollsBack() const override { return true; }

 protected:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Whether anything was written at all, out or still in the buffer.
  bool wrote() const { return wrote_ || !buffer_.empty(); }

  // Writes out the buffer; throws the first failure, now or from before.
  void Flush();

  // Throws the failure and keeps it for any later call.
  [[noreturn]] void Fail(DWORD error);

  bool CloseFile();

  HANDLE file_;

 private:
  unsigned codePage_;
  std::string buffer_;
  bool wrote_ = false;
  std::optional<std::string> failure_;
};

// A device such as NUL, a pipe, a console or standard output: written as it goes,
// nothing to roll back.
class DirectListFile final : public BufferedListFile {
 public:
  using BufferedListFile::BufferedListFile;
  bool RollsBack() const override { return false; }
  ~DirectListFile() override;

  void Commit() override;
};

}  // namespace corvane::platform::win32
