// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handle.h"

namespace corvane::platform::win32 {

// A list written into its target in place keeps the old list on the disk first, in a
// file beside it: the old bytes for a replace, only the old length for an append. The
// copy is flushed before the first byte of the target changes and removed once the new
// list is on the disk, all while the writers' locks are held; so a copy that a writer
// finds while it holds them was left by one that died part-way, and it puts the old
// list back first. Streamed: memory stays bounded whatever the size. Named after the
// file's identity, ".corvane-" and 16 hex digits and ".old"; its first line names the
// file and the old length.
struct OldListCopy {
  std::wstring path;
  Handle file;
  unsigned long long header = 0;
  unsigned long long size = 0;
  bool append = false;
};

// Keeps the first `size` bytes of the target, open as `file` (only the length, for
// an append), beside it, flushed. Throws a failure that says why the old list could
// not be kept.
OldListCopy KeepOldList(const std::wstring& path, HANDLE file,
                        const BY_HANDLE_FILE_INFORMATION& info, unsigned long long size,
                        bool append);

// Puts the old list back into `file` and removes the copy; false where that failed
// (the copy then stays, for the next writer).
bool PutBack(OldListCopy& copy, HANDLE file);

// Puts back the old list that a writer which died part-way left beside the target,
// if there is one; throws where a copy is there but cannot be put back. `path` names
// the target, whose identity `info` holds.
void PutBackLeftOldList(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& info);

}  // namespace corvane::platform::win32
