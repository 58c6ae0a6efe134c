// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_tuning.h"
#include "listing/name_blocks.h"

namespace corvane::listing {

// The file names of one folder as read at one moment: files only (symbolic links to
// files included), hidden files left out, in natural order (see natural_order.h).
// Names are the file system's own bytes, kept in the order they were read in large
// blocks (NameBlocks); the order is a table of where each name starts, kept in chunks
// so that it can be written while the sort's records are given back. A folder of a
// million files costs its names' bytes and about 5 bytes a name.
class FolderSnapshot {
 public:
  FolderSnapshot();
  // Takes names in any order; sorts them.
  explicit FolderSnapshot(std::vector<std::string> names);
  FolderSnapshot(FolderSnapshot&&) noexcept;
  FolderSnapshot& operator=(FolderSnapshot&&) noexcept;
  ~FolderSnapshot();

  std::size_t size() const { return size_; }
  std::string_view name(std::size_t i) const { return names_.At(StartAt(i)); }
  std::size_t bytes() const;  // memory held, for measurements

  // The folder's sub-folders (hidden ones left out, links to folders kept), in
  // natural order: read in the same pass, for the folder list.
  const std::vector<std::string>& subfolders() const { return subfolders_; }

  // Builds from names appended one by one. In a big folder a second thread works out
  // the names' sort keys while the reader goes on; Finish() sorts once.
  class Builder {
   public:
    Builder();
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    // Throws Failure when a name is too long or the folder holds more than 4 GiB of
    // names.
    void Add(std::string_view name);
    void AddFolder(std::string_view name) { subfolders_.emplace_back(name); }
    FolderSnapshot Finish();

   private:
    struct Work;
    std::unique_ptr<Work> work_;
    std::vector<std::string> subfolders_;
  };

 private:
  friend class Listing;
  // Calls visit(start, name) for every name in the order they are stored, which is
  // the order of memory: quicker than the sorted order when every name is visited.
  template <typename Visit>
  void ForEachStored(Visit visit) const {
    NameBlocks::Cursor cursor;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::string_view name = cursor.Next(names_);
      visit(cursor.start(), name);
    }
  }
  // Every start lies below this.
  std::size_t storedSpan() const { return names_.span(); }

  static constexpr unsigned kOrderBits = tuning::kChunkBits;
  static constexpr std::size_t kOrderChunk = std::size_t{1} << kOrderBits;
  std::uint32_t StartAt(std::size_t i) const {
    return order_[i >> kOrderBits][i & (kOrderChunk - 1)];
  }

  NameBlocks names_;
  // Where each name starts, in natural order, kOrderChunk to a chunk.
  std::vector<std::unique_ptr<std::uint32_t[]>> order_;
  std::size_t size_ = 0;
  std::vector<std::string> subfolders_;
};

}  // namespace corvane::listing
