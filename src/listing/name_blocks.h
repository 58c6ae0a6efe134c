// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/listing_tuning.h"

namespace corvane::listing {

// File names kept as the file system gave them, one after another in large blocks,
// each behind its length: one byte of length + 1, or 0xFF and three bytes of length
// (least significant first) for names of 254 bytes and more. A 0 ends a block early.
// A name is found by where it starts, one 32-bit number: block (start >> kBlockBits),
// byte (start & (kBlockSize - 1)).
//
// Once ReserveAll() has fixed the table of blocks in place, one thread may read the
// names appended so far while another appends more.
class NameBlocks {
 public:
  static constexpr unsigned kBlockBits = tuning::kNameBlockBits;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
  static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kBlockBits);
  static constexpr std::size_t kLongest = kBlockSize - 4;  // bytes of one name

  NameBlocks() = default;
  NameBlocks(NameBlocks&& other) noexcept { *this = std::move(other); }
  NameBlocks& operator=(NameBlocks&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    used_ = std::exchange(other.used_, 0);
    allocated_ = std::exchange(other.allocated_, 0);
    return *this;
  }
  ~NameBlocks() = default;

  // Makes room for every block that a start can reach, so the table never moves.
  void ReserveAll() { blocks_.reserve(kMaxBlocks); }

  // Throws Failure when the name is longer than kLongest or the blocks are full.
  void Append(std::string_view name) {
    if (name.size() > kLongest) ThrowTooLong();
    const std::size_t header = HeaderBytes(name.size());
    const std::size_t need = header + name.size();
    if (blocks_.empty() || used_ + need > kBlockSize) AddBlock();
    auto* at = reinterpret_cast<unsigned char*>(blocks_.back().get() + used_);
    if (header == 1) {
      at[0] = static_cast<unsigned char>(name.size() + 1);
    } else {
      at[0] = 0xFF;
      at[1] = static_cast<unsigned char>(name.size());
      at[2] = static_cast<unsigned char>(name.size() >> 8);
      at[3] = static_cast<unsigned char>(name.size() >> 16);
    }
    if (!name.empty()) std::memcpy(at + header, name.data(), name.size());
    used_ += need;
  }

  std::string_view At(std::uint32_t start) const {
    return Decode(blocks_[start >> kBlockBits].get() + (start & (kBlockSize - 1))).first;
  }

  // Reads the names in the order they were appended, which is the order of memory.
  class Cursor {
   public:
    // The next name; there must be one. Reads no further than that name, so it may
    // run while names are appended after it.
    std::string_view Next(const NameBlocks& names) {
      const char* block = names.blocks_[block_].get();
      if (offset_ == kBlockSize || block[offset_] == 0) {
        block = names.blocks_[++block_].get();
        offset_ = 0;
      }
      start_ = static_cast<std::uint32_t>((block_ << kBlockBits) | offset_);
      const auto [name, bytes] = Decode(block + offset_);
      offset_ += bytes;
      return name;
    }
    // Where the name that Next gave last starts.
    std::uint32_t start() const { return start_; }

   private:
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
    std::uint32_t start_ = 0;
  };

  // The last block gives back what it does not use, and the table its spare room.
  void Shrink();

  // Memory held, for measurements.
  std::size_t bytes() const { return allocated_ + blocks_.capacity() * sizeof(Block); }
  // Every start lies below this.
  std::size_t span() const { return blocks_.size() << kBlockBits; }

 private:
  struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
  };
  using Block = std::unique_ptr<char[], FreeBlock>;

  static std::size_t HeaderBytes(std::size_t length) { return length < 0xFE ? 1 : 4; }
  // The name whose length is at `at`, and the bytes that it takes with its length.
  static std::pair<std::string_view, std::size_t> Decode(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    if (bytes[0] != 0xFF) {
      const std::size_t length = std::size_t{bytes[0]} - 1u;
      return {{at + 1, length}, 1 + length};
    }
    const std::size_t length =
        bytes[1] | (std::size_t{bytes[2]} << 8) | (std::size_t{bytes[3]} << 16);
    return {{at + 4, length}, 4 + length};
  }
  [[noreturn]] static void ThrowTooLong();
  void AddBlock();

  std::vector<Block> blocks_;
  std::size_t used_ = 0;       // bytes of the last block
  std::size_t allocated_ = 0;  // bytes of all blocks
};

}  // namespace corvane::listing
