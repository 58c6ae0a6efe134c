// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "listing/listing_tuning.h"
#include "listing/name_blocks.h"

// Sorting a million names by NaturalLess would chase two strings per comparison. We
// sort small records instead: 11 bytes of the sort key and a count of how many of them
// are real (12 when the key goes on), packed in two integers, next to where the name
// starts; 16 bytes a record. The records are put in order by a radix sort on those 12
// bytes; records that tie are sorted again on the next 11 bytes of their keys, and so
// on; names whose keys are equal whole fall back to their bytes. The bytes that all
// keys share at the start are skipped, so names like file000001.txt ... file999999.txt
// are ordered by records that never look at their keys again.
namespace corvane::listing::name_sort {

inline constexpr std::size_t kWindowBytes = 11;
inline constexpr unsigned kCompressed = 8;  // window bytes that the sort reads as one number

struct SortRecord {
  std::uint64_t high;
  std::uint32_t low;  // 3 more key bytes, then the count
  std::uint32_t start;
};
static_assert(sizeof(SortRecord) == 16);

inline bool WindowLess(const SortRecord& a, const SortRecord& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}
inline bool SameWindow(const SortRecord& a, const SortRecord& b) {
  return a.high == b.high && a.low == b.low;
}
inline bool KeyGoesOn(const SortRecord& record) {
  return (record.low & 0xFF) > kWindowBytes;
}
inline unsigned WindowByte(const SortRecord& record, unsigned at) {
  return at < 8 ? static_cast<unsigned>(record.high >> (56 - 8 * at)) & 0xFF
                : (record.low >> (24 - 8 * (at - 8))) & 0xFF;
}

inline std::uint64_t LoadBigEndian(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

inline std::uint32_t LoadBigEndian32(const unsigned char* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, 4);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap32(value);
  return value;
}

inline std::uint64_t BigEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Takes the record's window from the key at `depth`.
inline void FillWindow(SortRecord& record, std::string_view key, std::size_t depth) {
  const std::size_t rest = depth < key.size() ? key.size() - depth : 0;
  const std::size_t real = std::min(rest, kWindowBytes);
  unsigned char bytes[kWindowBytes] = {};
  if (real > 0) std::memcpy(bytes, key.data() + depth, real);
  record.high = BigEndian(bytes, 8);
  record.low = static_cast<std::uint32_t>((BigEndian(bytes + 8, kWindowBytes - 8) << 8) |
                                          (rest > kWindowBytes ? kWindowBytes + 1 : rest));
}

// The window of a record taken at depth `from`, as it reads from `to` < `from`: the
// bytes in between are the shared key's.
void MoveWindow(SortRecord& record, std::string_view sharedKey, std::size_t from, std::size_t to);

// The records of a folder, in chunks, so that neither growing nor sorting them ever
// holds two copies.
class Records {
 public:
  static constexpr unsigned kChunkBits = tuning::kChunkBits;
  static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;

  std::size_t size() const { return size_; }
  SortRecord& operator[](std::size_t i) { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  void push_back(const SortRecord& record) {
    if ((size_ & (kChunk - 1)) == 0)
      chunks_.push_back(std::make_unique_for_overwrite<SortRecord[]>(kChunk));
    chunks_.back()[size_ & (kChunk - 1)] = record;
    ++size_;
  }
  // Calls visit(record) for records [begin, end), a chunk at a time.
  template <typename Visit>
  void ForEach(std::size_t begin, std::size_t end, Visit visit) {
    while (begin < end) {
      SortRecord* chunk = chunks_[begin >> kChunkBits].get();
      const std::size_t from = begin & (kChunk - 1);
      const std::size_t to = std::min(kChunk, from + (end - begin));
      for (std::size_t i = from; i < to; ++i) visit(chunk[i]);
      begin += to - from;
    }
  }
  void FreeChunk(std::size_t chunk) { chunks_[chunk].reset(); }

 private:
  std::vector<std::unique_ptr<SortRecord[]>> chunks_;
  std::size_t size_ = 0;
};

// Puts all records in the natural order of the names at their starts in `names`. The
// windows' first `byte` bytes are equal throughout, and were taken at `depth` in the
// keys. prepare(begin, end) readies records [begin, end) for sorting; with two threads
// each prepares half of the records, and may do so at the same time as the other.
void SortRecords(Records& records, const NameBlocks& names, std::size_t depth, unsigned byte,
                 const std::function<void(std::size_t begin, std::size_t end)>& prepare);

}  // namespace corvane::listing::name_sort
