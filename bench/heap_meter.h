// SPDX-License-Identifier: MIT
#pragma once

// The heap in use and its peak, counted by standing in for glibc's malloc family in
// the benchmark program that includes this header (in one source file only). Counts
// what malloc_usable_size reports, so allocator rounding is included.

#include <malloc.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace heap_meter {

inline std::atomic<long long> g_inUse{0};
inline std::atomic<long long> g_peak{0};

inline void Added(void* block) {
  if (block == nullptr) return;
  const long long now = g_inUse.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
                        static_cast<long long>(malloc_usable_size(block));
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
inline void Removed(void* block) {
  if (block != nullptr) g_inUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
}

// Bytes in use now; the peak since the last ResetPeak().
inline long long InUse() {
  return g_inUse.load();
}
inline long long Peak() {
  return g_peak.load();
}
inline void ResetPeak() {
  g_peak.store(g_inUse.load());
}

}  // namespace heap_meter

extern "C" {
void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  heap_meter::Added(block);
  return block;
}
void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  heap_meter::Added(block);
  return block;
}
void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return malloc(size);
  const long long before = static_cast<long long>(malloc_usable_size(block));
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr && size != 0) return nullptr;  // the old block stays, counted
  heap_meter::g_inUse.fetch_sub(before);
  heap_meter::Added(moved);
  return moved;
}
void free(void* block) {
  heap_meter::Removed(block);
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  heap_meter::Added(block);
  return block;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  if (block == nullptr) return 12;  // ENOMEM
  *out = block;
  return 0;
}
}
