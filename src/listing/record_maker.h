// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "listing/name_blocks.h"
#include "listing/name_sort.h"
#include "listing/natural_order.h"

namespace corvane::listing {

// Where the reader's names are turned into sort records: the key of each name is
// folded, its window taken after the start that all keys so far share. One thread may
// make records while another goes on appending names.
class RecordMaker {
 public:
  using SortRecord = name_sort::SortRecord;
  using Records = name_sort::Records;

  // Makes the records of the names up to the upTo-th in `names`.
  void Make(const NameBlocks& names, std::size_t upTo);

  // Brings the windows of the first records, taken while more of the keys seemed
  // shared, to the depth that all of them share; gives that depth.
  std::size_t Settle();

  Records& records() { return records_; }

  // Plans to replace the first 8 bytes of every window by a number that orders the
  // windows as those bytes do, so that the radix sort spends no pass on bytes that
  // never vary or vary little (the digits of numbered names take 10 of 256 values).
  // Window byte i takes one of the values seen there; the 8 bytes read as the digits
  // of a number with those counts as bases, which always fits in 64 bits. Bytes 8 and
  // on stay in place, and the sort reads them after the number.
  class Compression {
   public:
    explicit Compression(const std::uint64_t (&seen)[name_sort::kCompressed][4]);
    // The first byte of the numbers that is not 0 throughout: where the sort starts.
    unsigned firstByte() const { return firstByte_; }

    void Apply(Records& records, std::size_t begin, std::size_t end) const;

   private:
    struct Digit {
      unsigned shift;
      std::uint64_t base;
      unsigned char rank[256];
    };
    std::vector<Digit> digits_;
    unsigned firstByte_ = 0;
  };
  Compression PlanCompression() const { return Compression(seen_); }

 private:
  void Saw(const SortRecord& record);

  Records records_;
  std::uint64_t seen_[name_sort::kCompressed][4] = {};  // the values seen at each window byte
  NameBlocks::Cursor cursor_;
  unsigned char buffer_[MostNaturalSortKeyBytes(0xFD)] = {};  // the key of a short name
  std::string key_;                                           // of a longer one
  std::string shared_;                                        // the first name's key
  std::size_t depth_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> depths_;  // first record, its depth
};

}  // namespace corvane::listing
