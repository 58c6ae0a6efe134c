// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/win32/buffered_list_file.h"
#include "platform/win32/handle.h"
#include "platform/win32/old_list_backup.h"

namespace corvane::platform::win32 {

// The two ways a list reaches a file on a disk: written into a new file that takes the
// target's place, or, where no new file could, into the target itself.

// The target of a write to a file on a disk, locked.
struct Target {
  std::wstring path;
  std::chrono::milliseconds wait{};  // for another writer's lock
  Handle lock;    // for reading where the file allows it; none for a file not there yet
  Handle writer;  // the writers' lock file beside it, where the folder takes one
  bool readable = false;
  bool created = false;  // made empty here to be locked: a failure removes it again
  BY_HANDLE_FILE_INFORMATION info{};
  unsigned long long size = 0;
};

// A list written into a new file beside the target, which takes the target's place
// once it is whole and on the disk: ReplaceFileW keeps the target's attributes, its
// access list and its creation time; where it is refused, MoveFileExW. An append first
// copies the old bytes.
class ReplacingListFile final : public BufferedListFile {
 public:
  ReplacingListFile(Target target, HANDLE temp, std::wstring tempPath, bool append, LastByte last);
  ~ReplacingListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void GiveAttributes();
  void PutInPlace();
  void TakeNewPlace();
  void RemoveTemp();
  void RollBack();

  Target target_;
  std::wstring tempPath_;
  bool append_;
  LastByte last_;
};

// A list written into the target itself, where a new file cannot take its place
// unchanged (the file has other names: hard links). The old bytes are kept first and
// put back on any failure; the lock keeps other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, HANDLE file, bool append, OldListCopy copy, LastByte last);
  ~InPlaceListFile() override;

  void Commit() override;
  LastByte OldLastByte() const override { return last_; }

 private:
  void RollBack();

  Target target_;
  bool append_;
  OldListCopy copy_;
  LastByte last_;
};

}  // namespace corvane::platform::win32
