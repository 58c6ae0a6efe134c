#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

// The file names of one folder as read at one moment: files only (symbolic links to
// files included), hidden files left out, in natural order (see natural_order.h).
// Names are the file system's own bytes, packed in one buffer: a few bytes of
// overhead a name, so a folder of a million files stays small.
class FolderSnapshot {
 public:
  FolderSnapshot() = default;
  // Takes names in any order; sorts them.
  explicit FolderSnapshot(std::vector<std::string> names);

  std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
  std::string_view name(std::size_t i) const {
    return std::string_view(arena_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]);
  }
  std::size_t bytes() const;  // memory held, for measurements

  // The folder's sub-folders (hidden ones left out, links to folders kept), in
  // natural order: read in the same pass, for the folder list.
  const std::vector<std::string>& subfolders() const { return subfolders_; }

  // Builds from names appended one by one, then sorted once.
  class Builder {
   public:
    void add(std::string_view name);
    void addFolder(std::string_view name) { subfolders_.emplace_back(name); }
    FolderSnapshot finish();

   private:
    std::string arena_;
    std::vector<std::uint32_t> offsets_{0};
    std::vector<std::string> subfolders_;
  };

 private:
  std::string arena_;
  std::vector<std::uint32_t> offsets_;  // size()+1 entries; name i is [offsets_[i], offsets_[i+1])
  std::vector<std::string> subfolders_;
};

// The entries of a file list: the names of a snapshot that match a pattern, in the
// snapshot's order. Both file lists of one folder and pattern share one Listing.
class Listing {
 public:
  Listing() = default;
  Listing(std::shared_ptr<const FolderSnapshot> folder, std::string_view pattern);

  int count() const { return static_cast<int>(rows_.size()); }
  std::string_view name(int row) const { return folder_->name(rows_[row]); }
  // Memory held by the rows; the names are the folder's (folder()->bytes()).
  std::size_t bytes() const;
  const std::shared_ptr<const FolderSnapshot>& folder() const { return folder_; }

 private:
  std::shared_ptr<const FolderSnapshot> folder_ = std::make_shared<FolderSnapshot>();
  std::vector<std::uint32_t> rows_;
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

// The system's lister: readdir on POSIX, FindFirstFileExW on Windows. It keeps the
// last snapshot of a few folders and the last listing of a few (folder, pattern)
// pairs. A kept snapshot serves again while the folder's stamp is unchanged and
// either the folder was last modified more than 2 s before the snapshot was taken or
// the snapshot is less than 500 ms old: the first rule catches a change within one
// tick of the file system's clock, the second keeps the file lists of one folder
// change to one read even in a folder modified just now.
std::unique_ptr<Lister> MakeSystemLister();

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
std::unique_ptr<Lister> MakeSystemLister(ListerClocks clocks);

// What tells whether a folder changed since it was read: its identity and its times.
struct FolderStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::chrono::system_clock::time_point modified;
  std::chrono::system_clock::time_point changed;  // of the folder's own record
  bool operator==(const FolderStamp&) const = default;
};
// The folder's stamp now; nullopt when the system cannot tell.
std::optional<FolderStamp> StampFolder(const std::string& nativeFolder);

// One pass over a folder; what MakeSystemLister() uses. Throws Failure.
FolderSnapshot ReadFolder(const std::string& nativeFolder);

}  // namespace corvane::platform
