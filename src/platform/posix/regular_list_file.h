// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/posix/buffered_list_file.h"
#include "platform/posix/fd.h"
#include "platform/posix/old_file.h"
#include "platform/posix/old_list_backup.h"

namespace corvane::platform::posix {

// The two ways a list reaches a regular file: written into a new file that takes the
// target's place, or, where no new file could, into the target itself.

// The target of a write to a regular file, as the kernel opened it: its folder, its
// name there, and the file itself, locked (platform/posix/target_lock.h). Every
// writer of the target takes that lock before it reads the file and keeps it until
// the new list is in place, so that writers of one target come one after the other.
struct Target {
  std::string path;                // as given, for messages
  std::chrono::milliseconds wait;  // for another writer's lock
  Fd folder;
  std::string name;
  Fd file;  // holds the lock; none for a file that is not there yet
  bool readable = false;
  bool created = false;     // made empty here to be locked: a failure removes it again
  bool appendOnly = false;  // chattr +a: opened with O_APPEND
  struct stat info {};
};

// A list written into a new file beside the target, which takes the target's place
// by a rename once it is whole and on the disk. An append first copies the old bytes,
// once there is something to append.
class RenamedListFile final : public BufferedListFile {
 public:
  RenamedListFile(Target target, Fd temp, std::string tempName, bool append,
                  std::optional<Metadata> old, LastByte last);
  ~RenamedListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void BeforeFirstWrite() override;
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
// be copied). Before the first byte changes, the old list is kept on the disk beside
// it (OldListBackup), and put back on any failure, or by the next writer after a
// kill; the lock keeps the other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, bool append, LastByte last);
  ~InPlaceListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void BeforeFirstWrite() override;
  void RollBack();

  Target target_;
  bool append_;
  LastByte last_;
  OldListBackup backup_;
};

// A list added to a file that takes appends only (chattr +a): nothing written there
// can be taken back, so it is written as a device is, after every name was checked,
// while the lock keeps the other writers waiting.
class AppendOnlyListFile final : public BufferedListFile {
 public:
  AppendOnlyListFile(Target target, LastByte last);

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }
  bool RollsBack() const override { return false; }

 private:
  Target target_;
  LastByte last_;
};

}  // namespace corvane::platform::posix
