// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// One list file being written. A file destroyed without a successful Commit is rolled
// back, so that the target is byte for byte what it was before (and a file that did
// not exist is gone again). Where the system allows, nothing written shows at the
// target until Commit succeeds: the list goes into a new file that takes the
// target's place whole. Where a new file cannot take its place unchanged (more than
// one link, an owner or attributes that cannot be given to a new file) the target is
// written in place, the old list first kept on the disk beside it, for the rollback
// and for the next writer after a kill. Writers of one target wait for each other
// from Open to the end of Commit; one that waits long behind a writer that makes no
// progress fails, saying that another program is writing the file. Targets that
// cannot be rolled back, such as a device, a pipe, standard output or a file that
// takes appends only, are written directly. Every operation throws Failure with the
// system's description.
class ListFile {
 public:
  // What the old content ends with, for an append to complete its last line.
  enum class LastByte { None, LineFeed, CarriageReturn, Nul, Other };

  virtual ~ListFile() = default;
  // Text in the program's own encoding (the file system's bytes); the file gets it
  // in the system's code page where the platform has one.
  virtual void Write(std::string_view text) = 0;
  // Writes the name followed by CR LF: the one call per name of a list.
  virtual void WriteLine(std::string_view name) = 0;
  // Makes everything written durable and puts it in place. A failure here is a
  // failure of the write: the file is then rolled back as if destroyed, unless the
  // message says that the new list is already in place. An append of nothing leaves
  // the file untouched.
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
  // missing file and replaces an existing file's content as a whole on Commit. A path
  // that names a descriptor the process holds (/dev/stdout, /dev/fd/N) is written
  // through that descriptor, where it stands.
  virtual std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) = 0;
};

}  // namespace corvane
