// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The sizes and thresholds of reading, sorting and matching a folder, in one place.
// None of them changes what a listing holds, only how fast and in how much memory it
// is made. Each names the benchmark (bench/bench_listing.cpp unless said otherwise)
// whose figures it was weighed by: change one only with that benchmark run before and
// after.
namespace corvane::listing::tuning {

// Names are stored in blocks of 2^kNameBlockBits bytes (1 MiB): one allocation for
// tens of thousands of names, little waste for a small folder once its last block is
// cut to size, and a name's start fits 32 bits up to 4 GiB of names.
// BM_PeakMemory (beyond_all_names), BM_FolderChangeOverReaddir.
inline constexpr unsigned kNameBlockBits = 20;

// Names read before a second thread starts folding their sort keys beside the reader;
// a smaller folder is read faster than the thread starts.
// BM_FolderChangeOverReaddir/100000, BM_Breakdown (read_ms, finish_ms).
inline constexpr std::size_t kKeyThreadAfter = 4096;

// Names the reader appends between two wakes of the key-folding thread: rarer wakes
// cost the reader less, but leave more for finish to fold.
// BM_Breakdown (read_ms, finish_ms).
inline constexpr std::size_t kPublishEvery = 512;

// The sort's records and the table of the sorted order are held in chunks of
// 2^kChunkBits entries, so the records are given back a chunk at a time while the
// order is written: the two are never held whole together.
// BM_PeakMemory (beyond_all_names).
inline constexpr unsigned kChunkBits = 16;

// Ranges of this many records or fewer are put in order by insertion rather than by
// another radix pass. BM_Breakdown (finish_ms).
inline constexpr std::size_t kInsertionSortUpTo = 32;

// Ranges of this many records or more take two key bytes a radix pass (65,536
// buckets) rather than one. BM_Breakdown/1000000 (finish_ms).
inline constexpr std::size_t kTwoBytePassFrom = std::size_t{1} << 16;

// Folders of this many names or more are sorted on two threads (the sort uses two at
// most): below it, starting the second costs more than it saves.
// BM_Breakdown (finish_ms), BM_FolderChangeOverReaddir/1000000.
inline constexpr std::size_t kTwoSortThreadsFrom = std::size_t{1} << 17;

// With two sorting threads, a range of this many records or more is offered to the
// other thread; smaller ones stay with the thread that split them off.
// BM_Breakdown/1000000 (finish_ms).
inline constexpr std::size_t kShareRangeFrom = std::size_t{1} << 12;

// From this many names on, a pattern is matched against the names in the order they
// lie in memory and the matches are then read in sorted order.
// BM_Breakdown (pattern_ms), BM_PatternOf20000Parts.
inline constexpr std::size_t kMatchInStoredOrderFrom = std::size_t{1} << 16;

// The lister keeps the snapshots of this many folders and the listings of this many
// (folder, pattern) pairs: enough for both file lists and a step back, few enough
// that walking through big folders does not pile them up. Sized by that use, not by a
// benchmark; bench_folder_change_qt's peak heap shows what one kept folder costs.
inline constexpr std::size_t kKeptFolders = 4;
inline constexpr std::size_t kKeptListings = 8;

}  // namespace corvane::listing::tuning
