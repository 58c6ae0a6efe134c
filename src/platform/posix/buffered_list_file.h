// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/posix/fd.h"

namespace corvane::platform::posix {

// Names are written as their bytes. Writes gather in a buffer, so a million short
// names cost a few hundred system calls. The first failure sticks: a file that
// failed once never commits.
class BufferedListFile : public ListFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit BufferedListFile(Fd fd) : fd_(std::move(fd)), buffer_(new char[kBufferSize]) {}
  BufferedListFile(const BufferedListFile&) = delete;
  BufferedListFile& operator=(const BufferedListFile&) = delete;

  void Write(std::string_view text) override {
    // The common case, a piece that fits, stays a copy: everything else is kept out
    // of line so that this stays small.
    if (text.size() <= kBufferSize - used_ && failure_.empty()) {
      Copy(buffer_.get() + used_, text);
      used_ += text.size();
      return;
    }
    WriteMore(text);
  }

  void WriteLine(std::string_view name) override {
    if (name.size() + 2 <= kBufferSize - used_ && failure_.empty()) {
      char* at = buffer_.get() + used_;
      Copy(at, name);
      at[name.size()] = '\r';
      at[name.size() + 1] = '\n';
      used_ += name.size() + 2;
      return;
    }
    Write(name);
    Write("\r\n");
  }

  LastByte OldLastByte() const override { return LastByte::None; }
  bool RollsBack() const override { return true; }

 protected:
  // Whether anything was written at all, out or still in the buffer.
  bool wrote() const { return wrote_ || used_ > 0; }

  // Writes out the buffer; throws the first failure, now or from before.
  void Flush() {
    if (!failure_.empty()) throw Failure(failure_);
    const std::size_t used = std::exchange(used_, 0);
    WriteAll(buffer_.get(), used);
  }

  // Throws the failure and keeps it for any later call.
  [[noreturn]] void Fail(int error) { Fail(Failure(std::strerror(error))); }
  [[noreturn]] void Fail(const Failure& failure) {
    failure_ = failure.description();
    throw failure;
  }

  // Called once, before the first byte goes out: what must be done before the
  // target changes, and not at all when nothing is written.
  virtual void BeforeFirstWrite() {}

  Fd fd_;

 private:
  // Most names are 8 to 16 bytes: two fixed-size moves that overlap cost less than a
  // call of memcpy.
  static void Copy(char* to, std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
      std::memcpy(to, text.data(), 8);
      std::memcpy(to + size - 8, text.data() + size - 8, 8);
    } else {
      std::memcpy(to, text.data(), size);
    }
  }

  [[gnu::noinline]] void WriteMore(std::string_view text);
  void WriteAll(const char* data, std::size_t size);

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool wrote_ = false;
  std::string failure_;  // the first failure's description; empty while none
};

// A device, a pipe, a socket or standard output: written as it goes, nothing to
// roll back.
class DirectListFile final : public BufferedListFile {
 public:
  using BufferedListFile::BufferedListFile;
  bool RollsBack() const override { return false; }
  ~DirectListFile() override;

  void Commit() override;
};

}  // namespace corvane::platform::posix
