// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/fd.h"

namespace corvane::platform::posix {

// A list written into its target in place keeps the old list on the disk first, in a
// file beside the target, as Vim's backupcopy=yes does: the old bytes for a replace,
// only the old length for an append (which leaves the bytes before it alone). The
// copy is flushed before the first byte of the target changes and removed once the
// new list is on the disk, all under the target's lock; so a copy that a writer
// finds while it holds that lock was left by one that died part-way, and it puts the
// old list back first. The copy is streamed: memory stays bounded whatever the size.
//
// The copy is named after the target file's identity, ".corvane-" and 16 hex digits
// and ".old", and begins with a line that names the file and the old length.
class OldListBackup;
void PutBackLeftOldList(int folder, int target, const std::string& path);

class OldListBackup {
 public:
  OldListBackup() = default;

  // Keeps the first `size` bytes of `target` (only the length, for an append) beside
  // it, flushed. Throws a failure that says why the old list could not be kept.
  static OldListBackup Keep(int folder, int target, const struct stat& info, bool append);

  // Puts the old list back into `target` and removes the copy. Returns errno, or 0.
  int PutBack(int folder, int target);

  // Removes the copy once the new list is on the disk. Returns errno, or 0.
  int Remove(int folder);

  explicit operator bool() const { return static_cast<bool>(fd_); }

 private:
  friend void PutBackLeftOldList(int folder, int target, const std::string& path);

  Fd fd_;
  std::string name_;
  bool append_ = false;
  off_t size_ = 0;
  off_t header_ = 0;
};

// Puts back the old list that a writer which died part-way left beside the target,
// if there is one; the caller holds the target's lock. Throws where a copy is there
// but cannot be put back (it then stays, and the message names it). `path` names
// the target in messages.
void PutBackLeftOldList(int folder, int target, const std::string& path);

}  // namespace corvane::platform::posix
