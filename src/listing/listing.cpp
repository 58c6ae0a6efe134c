// SPDX-License-Identifier: MIT
#include "listing/listing.h"

#include <bit>
#include <utility>

#include "listing/listing_tuning.h"
#include "listing/pattern.h"

namespace corvane::listing {

Listing::Listing(std::shared_ptr<const FolderSnapshot> folder, std::string_view pattern)
    : folder_(std::move(folder)) {
  const Pattern matcher(pattern);
  const std::size_t size = folder_->size();
  if (matcher.MatchesAll()) {
    all_ = true;
    count_ = static_cast<int>(size);
    return;
  }
  // One bit a name first, so the rows are allocated once at their size. In a big
  // folder the names are matched in the order they lie in memory, marking where each
  // starts, and the marks are then read in sorted order: a bit is quicker to reach
  // than a name.
  std::size_t count = 0;
  if (size >= tuning::kMatchInStoredOrderFrom) {
    std::vector<std::uint64_t> marks((folder_->storedSpan() + 63) / 64);
    folder_->ForEachStored([&](std::uint32_t start, std::string_view name) {
      if (matcher.Matches(name)) {
        marks[start / 64] |= std::uint64_t{1} << (start % 64);
        ++count;
      }
    });
    rows_.reserve(count);
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint32_t start = folder_->StartAt(i);
      if ((marks[start / 64] >> (start % 64)) & 1) rows_.push_back(static_cast<std::uint32_t>(i));
    }
  } else {
    std::vector<std::uint64_t> matches((size + 63) / 64);
    for (std::size_t i = 0; i < size; ++i) {
      if (matcher.Matches(folder_->name(i))) {
        matches[i / 64] |= std::uint64_t{1} << (i % 64);
        ++count;
      }
    }
    rows_.reserve(count);
    for (std::size_t word = 0; word < matches.size(); ++word) {
      for (std::uint64_t bits = matches[word]; bits != 0; bits &= bits - 1) {
        rows_.push_back(static_cast<std::uint32_t>(
            word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
      }
    }
  }
  count_ = static_cast<int>(rows_.size());
}

std::size_t Listing::bytes() const {
  return sizeof(*this) + rows_.capacity() * sizeof(std::uint32_t);
}

}  // namespace corvane::listing
