// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "listing/folder_reader.h"
#include "listing/folder_snapshot.h"

namespace corvane::listing {

class Listing;  // listing/listing.h

// Reads folders for the file lists. A folder unchanged since it was last read is not
// read again, so one folder change costs one pass over the folder however many file
// lists follow it.
class Lister {
 public:
  virtual ~Lister() = default;
  // nativeFolder is a folder path of this system. Throws Failure with the system's
  // description when the folder cannot be read.
  virtual std::shared_ptr<const Listing> List(const std::string& nativeFolder,
                                              const std::string& pattern) = 0;
  // The folder as read, its sub-folders included, from the same cache: showing a
  // folder in the folder list and then in the file lists reads it once.
  virtual std::shared_ptr<const FolderSnapshot> Folder(const std::string& nativeFolder) = 0;
  // How many times a folder was actually read, for tests and measurements.
  virtual std::uint64_t reads() const = 0;
};

// Tells whether a native folder lies on a network drive.
using NetworkTest = std::function<bool(const std::string& nativeFolder)>;

// The clocks the lister reads, replaceable in tests: the wall clock that folder times
// are compared with, and a steady clock for the age of a snapshot.
struct ListerClocks {
  std::function<std::chrono::system_clock::time_point()> wall = [] {
    return std::chrono::system_clock::now();
  };
  std::function<std::chrono::steady_clock::time_point()> steady = [] {
    return std::chrono::steady_clock::now();
  };
};

// A lister over a folder reader. It keeps the last snapshot of a few folders and the
// last listing of a few (folder, pattern) pairs. A kept snapshot serves again while
// the folder's stamp is unchanged and either
//   - the folder was last modified more than 2 s before the read began, by the local
//     clock: settled. This catches a change within one tick
//     of the file system's clock. A stamp later than the read is never settled.
//   - or the snapshot is less than 500 ms old: fresh. This keeps the file lists of one
//     folder change to one read even in a folder modified just now.
// A folder on a network drive is stamped by the server's clock, which may lag ours,
// and a change within the server's tick leaves the stamp as it was: such a folder is
// never settled, and a fresh snapshot of it serves only until another folder is
// asked for, so every folder change reads it again.
std::unique_ptr<Lister> MakeLister(FolderReader reader, ListerClocks clocks = {},
                                   NetworkTest onNetwork = {});

}  // namespace corvane::listing
