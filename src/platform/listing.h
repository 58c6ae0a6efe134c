// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/drive_type.h"
#include "platform/drive_map.h"

namespace corvane::platform {

// The file names of one folder as read at one moment: files only (symbolic links to
// files included), hidden files left out, in natural order (see natural_order.h).
// Names are the file system's own bytes, kept in the order they were read in large
// blocks, each behind a one-byte length; the order is a table of where each name
// starts, kept in chunks so that it can be written while the sort's records are given
// back. A folder of a million files costs its names' bytes and about 5 bytes a name.
class FolderSnapshot {
 public:
  FolderSnapshot();
  // Takes names in any order; sorts them.
  explicit FolderSnapshot(std::vector<std::string> names);
  FolderSnapshot(FolderSnapshot&&) noexcept;
  FolderSnapshot& operator=(FolderSnapshot&&) noexcept;
  ~FolderSnapshot();

  std::size_t size() const { return size_; }
  std::string_view name(std::size_t i) const { return NameAt(StartAt(i)); }
  std::size_t bytes() const;  // memory held, for measurements

  // The folder's sub-folders (hidden ones left out, links to folders kept), in
  // natural order: read in the same pass, for the folder list.
  const std::vector<std::string>& subfolders() const { return subfolders_; }

  // Builds from names appended one by one. In a big folder a second thread works out
  // the names' sort keys while the reader goes on; finish() sorts once.
  class Builder {
   public:
    Builder();
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    // Throws Failure when a name is too long or the folder holds more than 4 GiB of
    // names.
    void add(std::string_view name);
    void addFolder(std::string_view name) { subfolders_.emplace_back(name); }
    FolderSnapshot finish();

   private:
    struct Work;
    std::unique_ptr<Work> work_;
    std::vector<std::string> subfolders_;
  };

  // Where names live: a name starts at block (start >> kBlockBits), byte
  // (start & (kBlockSize - 1)), with one byte of length + 1 before it, or 0xFF and
  // three bytes of length for names of 254 bytes and more. A 0 ends a block early.
  static constexpr unsigned kBlockBits = 20;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

 private:
  friend class Listing;
  // Calls visit(start, name) for every name in the order they are stored, which is
  // the order of memory: quicker than the sorted order when every name is visited.
  template <typename Visit>
  void ForEachStored(Visit visit) const {
    std::size_t block = 0;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < size(); ++i) {
      if (offset == kBlockSize || blocks_[block].get()[offset] == 0) {
        ++block;
        offset = 0;
      }
      const auto start = static_cast<std::uint32_t>((block << kBlockBits) | offset);
      const std::string_view name = NameAt(start);
      visit(start, name);
      offset = static_cast<std::size_t>(name.data() - blocks_[block].get()) + name.size();
    }
  }
  std::size_t storedSpan() const { return blocks_.size() << kBlockBits; }

  struct FreeBlock {
    void operator()(char* block) const;
  };
  using Block = std::unique_ptr<char[], FreeBlock>;

  std::string_view NameAt(std::uint32_t start) const {
    const auto* at = reinterpret_cast<const unsigned char*>(blocks_[start >> kBlockBits].get() +
                                                            (start & (kBlockSize - 1)));
    if (at[0] != 0xFF) return {reinterpret_cast<const char*>(at + 1), std::size_t{at[0]} - 1u};
    const std::size_t length = at[1] | (std::size_t{at[2]} << 8) | (std::size_t{at[3]} << 16);
    return {reinterpret_cast<const char*>(at + 4), length};
  }

  static constexpr unsigned kOrderBits = 16;
  static constexpr std::size_t kOrderChunk = std::size_t{1} << kOrderBits;
  std::uint32_t StartAt(std::size_t i) const {
    return order_[i >> kOrderBits][i & (kOrderChunk - 1)];
  }

  std::vector<Block> blocks_;
  std::size_t blockBytes_ = 0;  // allocated, for bytes()
  // Where each name starts, in natural order, kOrderChunk to a chunk.
  std::vector<std::unique_ptr<std::uint32_t[]>> order_;
  std::size_t size_ = 0;
  std::vector<std::string> subfolders_;
};

// The entries of a file list: the names of a snapshot that match a pattern, in the
// snapshot's order. Both file lists of one folder and pattern share one Listing.
class Listing {
 public:
  Listing() = default;
  Listing(std::shared_ptr<const FolderSnapshot> folder, std::string_view pattern);

  int count() const { return count_; }
  std::string_view name(int row) const {
    return folder_->name(all_ ? static_cast<std::size_t>(row) : rows_[row]);
  }
  // Memory held by the rows; the names are the folder's (folder()->bytes()).
  std::size_t bytes() const;
  const std::shared_ptr<const FolderSnapshot>& folder() const { return folder_; }

 private:
  std::shared_ptr<const FolderSnapshot> folder_ = std::make_shared<FolderSnapshot>();
  std::vector<std::uint32_t> rows_;  // empty when every name matches
  bool all_ = false;
  int count_ = 0;
};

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

// The system's lister: getdents64 or readdir on POSIX, FindFirstFileExW on Windows. It
// keeps the last snapshot of a few folders and the last listing of a few (folder,
// pattern) pairs. A kept snapshot serves again while the folder's stamp is unchanged
// and either
//   - the folder was last modified more than 2 s before the read began, by the local
//     clock: settled. This catches a change within one tick
//     of the file system's clock. A stamp later than the read is never settled.
//   - or the snapshot is less than 500 ms old: fresh. This keeps the file lists of one
//     folder change to one read even in a folder modified just now.
// A folder on a network drive is stamped by the server's clock, which may lag ours,
// and a change within the server's tick leaves the stamp as it was: such a folder is
// never settled, and a fresh snapshot of it serves only until another folder is
// asked for, so every folder change reads it again.
std::unique_ptr<Lister> MakeSystemLister(NetworkTest onNetwork = {});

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
std::unique_ptr<Lister> MakeSystemLister(ListerClocks clocks, NetworkTest onNetwork = {});

// Asks the drive-type query about the drive that holds a folder (4 is network);
// folders outside every drive count as local.
NetworkTest NetworkDrives(const DriveMap& drives, DriveTypeQuery& types);

// The lister a program's file lists share: the system's, with NetworkDrives over the
// drive-type query that `types` gives. It is asked for only at the first listing, so a
// program may make its lister before the services that own the query.
std::unique_ptr<Lister> MakeProgramLister(const DriveMap& drives,
                                          std::function<DriveTypeQuery&()> types);

}  // namespace corvane::platform

// What each system provides for listing: FolderStamp, StampFolder and ReadFolder.
#include "platform/os.h"
