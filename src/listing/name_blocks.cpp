// SPDX-License-Identifier: MIT
#include "listing/name_blocks.h"

#include <algorithm>
#include <new>

#include "controls/failure.h"

namespace corvane::listing {

void NameBlocks::ThrowTooLong() {
  throw Failure("File name too long");
}

void NameBlocks::AddBlock() {
  // At kMaxBlocks (4096 blocks of 1 MiB) a start would no longer fit in 32 bits.
  if (blocks_.size() == kMaxBlocks) throw Failure("Too many file names in one folder");
  // A 0 length byte tells Cursor::Next that the old block ended early; a block filled to its last
  // byte needs none, since Next checks the offset.
  if (!blocks_.empty() && used_ < kBlockSize) blocks_.back().get()[used_] = 0;
  char* block = static_cast<char*>(std::malloc(kBlockSize));
  if (block == nullptr) throw std::bad_alloc();
  blocks_.emplace_back(block);
  allocated_ += kBlockSize;
  used_ = 0;
}

void NameBlocks::Shrink() {
  if (!blocks_.empty()) {
    // Keeps at least one byte, so realloc is never asked for zero.
    const std::size_t keep = std::max<std::size_t>(used_, 1);
    char* last = blocks_.back().release();
    char* shrunk = static_cast<char*>(std::realloc(last, keep));
    // When realloc fails, the old block is still valid and is kept at full size.
    blocks_.back().reset(shrunk != nullptr ? shrunk : last);
    if (shrunk != nullptr) allocated_ -= kBlockSize - keep;
  }
  blocks_.shrink_to_fit();
}

}  // namespace corvane::listing
