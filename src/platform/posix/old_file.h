// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::platform::posix {

// What a writer takes over from the file that its list replaces or extends: the
// metadata that a new file must carry to take the old one's place unchanged, and the
// old bytes.

// The metadata of a file: owner, mode, and every extended attribute (the access
// control list among them, as system.posix_acl_access).
struct Metadata {
  struct stat info {};
  std::vector<std::pair<std::string, std::string>> attributes;
  int flags = 0;  // chattr's flags that a new file carries too: +d +A +S
};

// Reads the extended attributes and chattr's flags; false where they cannot all be
// read, or where a flag is set that a new file cannot be given (+a, +i, ...).
bool ReadAttributes(int fd, Metadata& metadata);

// Gives the file the owner and the attributes; the mode only with `mode`, since a
// temporary file stays private while it is written. Returns errno, or 0.
int GiveMetadata(int fd, const Metadata& metadata, bool mode);

bool SameFile(const struct stat& a, const struct stat& b);

// Whether `name` in the folder is (still) the file open as `fd`.
bool NamesFile(int folder, const std::string& name, const struct stat& file);

// Copies the first `size` bytes of `from` into `to` at its position. Returns errno, or 0.
int CopyBytes(int from, int to, off_t size);

}  // namespace corvane::platform::posix
