// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/folder_snapshot.h"

namespace corvane::listing {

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

}  // namespace corvane::listing
