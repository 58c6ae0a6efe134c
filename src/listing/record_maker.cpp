// SPDX-License-Identifier: MIT
#include "listing/record_maker.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace corvane::listing {

using name_sort::kCompressed;
using name_sort::kWindowBytes;

// Pulls names from the cursor until there are `upTo` records. Each name's key is built in
// `buffer_` when its largest size fits there, otherwise in `key_`. The prefix that all keys so far
// share is tracked as `depth_` bytes of `shared_`, and `depths_` notes each record index where
// that depth shrank.
void RecordMaker::Make(const NameBlocks& names, std::size_t upTo) {
  while (records_.size() < upTo) {
    const std::string_view name = cursor_.Next(names);
    const std::size_t length = name.size();
    const unsigned char* key = buffer_;
    std::size_t keyLength = 0;
    if (MostNaturalSortKeyBytes(length) <= sizeof buffer_) {
      keyLength = WriteNaturalSortKey(name, buffer_);
    } else {
      key_.resize(MostNaturalSortKeyBytes(length));
      keyLength = WriteNaturalSortKey(name, reinterpret_cast<unsigned char*>(key_.data()));
      key = reinterpret_cast<const unsigned char*>(key_.data());
    }
    // The first key is shared whole, so its depth is its full length.
    if (records_.size() == 0) {
      shared_.assign(reinterpret_cast<const char*>(key), keyLength);
      depth_ = keyLength;
      depths_.emplace_back(0, depth_);
    } else {
      const std::size_t n = std::min(depth_, keyLength);
      // The depth shrinks when the key differs within it or is shorter. With "abc" shared at depth
      // 3, a key "ab" gives n = 2 and depth 2.
      if (std::memcmp(key, shared_.data(), n) != 0 || n < depth_) {
        const auto* shared = reinterpret_cast<const unsigned char*>(shared_.data());
        depth_ = static_cast<std::size_t>(std::mismatch(key, key + n, shared).first - key);
        depths_.emplace_back(records_.size(), depth_);
      }
    }
    SortRecord record;
    record.start = cursor_.start();
    // This cannot wrap, because the mismatch above leaves `depth_` at most `keyLength`.
    const std::size_t rest = keyLength - depth_;
    if (key == buffer_ && depth_ + 12 <= sizeof buffer_) {
      // Twelve bytes at once, then only the key's own ones kept: the buffer holds
      // earlier keys' bytes past this one's end.
      record.high = name_sort::LoadBigEndian(key + depth_);
      record.low = name_sort::LoadBigEndian32(key + depth_ + 8);
      // With rest = 10, the high word stays whole and the mask 0xFFFF0000 keeps two key bytes of
      // the low word; its last byte then takes the count 10. A rest of 12 or more stores 12,
      // marking a key that goes on.
      if (rest < 8) {
        record.high &= rest == 0 ? 0 : ~std::uint64_t{0} << (8 * (8 - rest));
        record.low = 0;
      } else if (rest < 12) {
        record.low &= rest == 8 ? 0 : ~std::uint32_t{0} << (8 * (12 - rest));
      }
      record.low = (record.low & ~std::uint32_t{0xFF}) |
                   static_cast<std::uint32_t>(rest > kWindowBytes ? kWindowBytes + 1 : rest);
    } else {
      name_sort::FillWindow(record, std::string_view(reinterpret_cast<const char*>(key), keyLength),
                            depth_);
    }
    Saw(record);
    records_.push_back(record);
  }
}

// Records made before the last shrink hold windows taken deeper. They are moved to the final depth
// and seen again. The last entry's records are already there, which is why the loop stops one
// short.
std::size_t RecordMaker::Settle() {
  for (std::size_t i = 0; i + 1 < depths_.size(); ++i) {
    const std::size_t end = depths_[i + 1].first;
    for (std::size_t r = depths_[i].first; r < end; ++r) {
      name_sort::MoveWindow(records_[r], shared_, depths_[i].second, depth_);
      Saw(records_[r]);
    }
  }
  depths_.clear();
  return depth_;
}

// For each of the high word's eight bytes, marks which values occur in a 256-bit set.
void RecordMaker::Saw(const SortRecord& record) {
  for (unsigned at = 0; at < kCompressed; ++at) {
    const unsigned value = static_cast<unsigned>(record.high >> (56 - 8 * at)) & 0xFF;
    seen_[at][value / 64] |= std::uint64_t{1} << (value % 64);
  }
}

// Each byte position with two or more seen values becomes one mixed-radix digit, and its rank map
// keeps byte order. Positions with one value carry no order and are dropped. For two digits of
// base 3 and 10, `largest` is 29, giving `firstByte_` 7. The `| 1` keeps the count defined when
// `largest` is 0.
RecordMaker::Compression::Compression(const std::uint64_t (&seen)[kCompressed][4]) {
  std::uint64_t largest = 0;
  for (unsigned at = 0; at < kCompressed; ++at) {
    std::uint64_t base = 0;
    for (std::uint64_t bits : seen[at]) base += static_cast<std::uint64_t>(std::popcount(bits));
    if (base <= 1) continue;
    largest = largest * base + (base - 1);  // 8 digits of base 256 at most: fits
    Digit& digit = digits_.emplace_back();
    digit.shift = 56 - 8 * at;
    digit.base = base;
    unsigned char rank = 0;
    for (unsigned value = 0; value < 256; ++value) {
      digit.rank[value] = rank;
      if ((seen[at][value / 64] >> (value % 64)) & 1) ++rank;
    }
  }
  firstByte_ = static_cast<unsigned>(std::countl_zero(largest | 1)) / 8;
}

// Replaces each record's high word with its digits' number, which orders as the bytes did. The low
// word is unchanged.
void RecordMaker::Compression::Apply(Records& records, std::size_t begin, std::size_t end) const {
  records.ForEach(begin, end, [&](SortRecord& record) {
    std::uint64_t number = 0;
    for (const Digit& digit : digits_) {
      number = number * digit.base + digit.rank[(record.high >> digit.shift) & 0xFF];
    }
    record.high = number;
  });
}

}  // namespace corvane::listing
