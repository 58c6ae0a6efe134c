// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "listing/folder_snapshot.h"

namespace corvane::listing {

// What tells whether a folder changed since it was read: its identity and its times.
struct FolderStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::chrono::system_clock::time_point modified;
  std::chrono::system_clock::time_point changed;  // of the folder's own record
  bool operator==(const FolderStamp&) const = default;
};

// How a lister reaches a file system; each operating system gives its own
// (platform/system_lister.h), tests may give one over folders in memory.
struct FolderReader {
  // The folder's stamp now, without reading its entries; nullopt when the system
  // cannot tell. A kept snapshot is trusted only while this is unchanged.
  std::function<std::optional<FolderStamp>(const std::string& nativeFolder)> stamp;
  // One pass over a folder: its files (links to files included) and its sub-folders,
  // hidden ones left out, names in the file system's own bytes. Throws Failure in the
  // system's own words.
  std::function<FolderSnapshot(const std::string& nativeFolder)> read;
};

}  // namespace corvane::listing
