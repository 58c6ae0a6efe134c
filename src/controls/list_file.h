// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// One list file being written. Nothing written shows at the target until Commit
// succeeds: a file destroyed without a successful Commit is rolled back, so that the
// target is byte for byte what it was before (and a file that did not exist is gone
// again). Targets that cannot be rolled back, such as a device, a pipe or standard
// output, are written directly. Every operation throws Failure with the system's
// description.
class ListFile {
 public:
  // What the old content ends with, for an append to complete its last line.
  enum class LastByte { None, LineFeed, CarriageReturn, Other };

  virtual ~ListFile() = default;
  // Text in the program's own encoding (the file system's bytes); the file gets it
  // in the system's code page where the platform has one.
  virtual void Write(std::string_view text) = 0;
  // Writes the name followed by CR LF: the one call per name of a list.
  virtual void WriteLine(std::string_view name) = 0;
  // Makes everything written durable and puts it in place. A failure here is a
  // failure of the write: the file is then rolled back as if destroyed.
  virtual void Commit() = 0;
  // The last byte of the content that an append writes after; None for a new or
  // empty file, for a replace, and where it cannot be read (a device, a pipe, a
  // file the process may write but not read).
  virtual LastByte OldLastByte() const = 0;
  // False for a target written directly, which a failure cannot restore.
  virtual bool RollsBack() const = 0;
};

class ListFileSystem {
 public:
  enum class Mode { Append, Output };
  virtual ~ListFileSystem() = default;
  // Append creates a missing file and writes after its last byte; Output creates a
  // missing file and replaces an existing file's content as a whole on Commit.
  virtual std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) = 0;
};

}  // namespace corvane
