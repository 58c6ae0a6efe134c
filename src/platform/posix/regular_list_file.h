// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/posix/buffered_list_file.h"
#include "platform/posix/fd.h"
#include "platform/posix/old_file.h"

namespace corvane::platform::posix {

// The two ways a list reaches a regular file: written into a new file that takes the
// target's place, or, where no new file could, into the target itself.

// The target of a write to a regular file, as the kernel opened it: its folder, its
// name there, and the file itself, locked. Every writer of the target takes that
// lock before it reads the file and keeps it until the new list is in place, so
// that writers of one target come one after the other.
struct Target {
  Fd folder;
  std::string name;
  Fd file;  // holds the lock; none for a file that is not there yet
  bool readable = false;
  bool created = false;  // made empty here to be locked: a failure removes it again
  struct stat info {};
};

// A list written into a new file beside the target, which takes the target's place
// by a rename once it is whole and on the disk. An append first copies the old bytes.
class RenamedListFile final : public BufferedListFile {
 public:
  RenamedListFile(Target target, Fd temp, std::string tempName, bool append,
                  std::optional<Metadata> old, LastByte last);
  ~RenamedListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void PutInPlace();
  void RemoveTemp();
  void RollBack();
  void Release();

  Target target_;
  std::string tempName_;
  bool append_;
  std::optional<Metadata> old_;
  LastByte last_;
};

// A list written into the target itself, where a new file could not take its place
// unchanged (hard links, an owner that cannot be given back, attributes that cannot
// be copied, a folder that takes no new file). The old bytes are kept first, and
// put back on any failure; the lock keeps the other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, bool append, std::string oldBytes, LastByte last);
  ~InPlaceListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void RollBack();

  Target target_;
  bool append_;
  std::string oldBytes_;  // a replace's copy of the old list
  LastByte last_;
};

}  // namespace corvane::platform::posix
