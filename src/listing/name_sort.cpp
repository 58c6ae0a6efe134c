// SPDX-License-Identifier: MIT
#include "listing/name_sort.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "listing/natural_order.h"

namespace corvane::listing::name_sort {

void MoveWindow(SortRecord& record, std::string_view sharedKey, std::size_t from, std::size_t to) {
  unsigned char old[kWindowBytes];
  for (unsigned i = 0; i < kWindowBytes; ++i)
    old[i] = static_cast<unsigned char>(WindowByte(record, i));
  const std::size_t count = record.low & 0xFF;
  std::string key(sharedKey.substr(to, from - to));
  key.append(reinterpret_cast<const char*>(old), std::min(count, kWindowBytes));
  // A key that went on past the old window now has more than 11 bytes here as well;
  // one that ended in it ends where it did.
  FillWindow(record, key, 0);
}

namespace {

struct SortRange {
  std::size_t begin, end;
  unsigned byte;      // window bytes before it are equal throughout the range
  std::size_t depth;  // where in the keys the windows start
};

// Puts records in natural order of their names: a most-significant-digit radix sort
// in place over the windows (two bytes a pass over large ranges, one over smaller
// ones), then the ties.
class NaturalSorter {
 public:
  NaturalSorter(Records& records, const NameBlocks& names) : records_(records), names_(names) {}

  // Sorts one range; what needs sorting further goes to `pending`.
  void Step(const SortRange& range, std::vector<SortRange>& pending) {
    const std::size_t count = range.end - range.begin;
    if (count < 2) return;
    if (range.byte > kWindowBytes) return Ties(range, pending);
    if (count <= tuning::kInsertionSortUpTo) return SortSmall(range, pending);
    for (unsigned byte = range.byte; byte <= kWindowBytes;) {
      if (count >= tuning::kTwoBytePassFrom && byte < kWindowBytes) {
        if (Partition<16>(range, byte, pending)) return;
        byte += 2;
      } else {
        if (Partition<8>(range, byte, pending)) return;
        byte += 1;
      }
    }
    Ties(range, pending);
  }

 private:
  // The digit of kBits bits at a window byte.
  template <unsigned kBits>
  static unsigned Digit(const SortRecord& record, unsigned byte) {
    if constexpr (kBits == 8) {
      return WindowByte(record, byte);
    } else {
      return (WindowByte(record, byte) << 8) | WindowByte(record, byte + 1);
    }
  }

  // Spreads the range over buckets by one digit (American flag sort: every record
  // swapped straight into its bucket) and hands on the buckets; false, with nothing
  // moved, when all records share the digit.
  template <unsigned kBits>
  bool Partition(const SortRange& range, unsigned byte, std::vector<SortRange>& pending) {
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    const std::size_t count = range.end - range.begin;
    counts_.assign(kBuckets, 0);
    records_.ForEach(range.begin, range.end,
                     [&](const SortRecord& record) { ++counts_[Digit<kBits>(record, byte)]; });
    if (*std::max_element(counts_.begin(), counts_.end()) == count) return false;

    heads_.resize(kBuckets);
    ends_.resize(kBuckets);
    std::size_t at = range.begin;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
      heads_[bucket] = at;
      at += counts_[bucket];
      ends_[bucket] = at;
    }
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
      while (heads_[bucket] < ends_[bucket]) {
        SortRecord moving = records_[heads_[bucket]];
        unsigned home = Digit<kBits>(moving, byte);
        while (home != bucket) {
          std::swap(moving, records_[heads_[home]++]);
          home = Digit<kBits>(moving, byte);
        }
        records_[heads_[bucket]++] = moving;
      }
    }
    at = range.begin;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
      if (counts_[bucket] > 1) {
        pending.push_back({at, at + counts_[bucket], byte + kBits / 8, range.depth});
      }
      at += counts_[bucket];
    }
    return true;
  }

  void SortSmall(const SortRange& range, std::vector<SortRange>& pending) {
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
      const SortRecord moving = records_[i];
      std::size_t j = i;
      for (; j > range.begin && WindowLess(moving, records_[j - 1]); --j) {
        records_[j] = records_[j - 1];
      }
      records_[j] = moving;
    }
    for (std::size_t run = range.begin; run < range.end;) {
      std::size_t runEnd = run + 1;
      while (runEnd < range.end && SameWindow(records_[runEnd], records_[run])) ++runEnd;
      if (runEnd - run > 1) Ties({run, runEnd, kWindowBytes + 1, range.depth}, pending);
      run = runEnd;
    }
  }

  // Records whose windows are equal whole: read further into their keys, or order them
  // by their names' bytes when their keys end here.
  void Ties(const SortRange& range, std::vector<SortRange>& pending) {
    if (KeyGoesOn(records_[range.begin])) {
      const std::size_t depth = range.depth + kWindowBytes;
      for (std::size_t i = range.begin; i < range.end; ++i) {
        SortRecord& record = records_[i];
        key_.clear();
        AppendNaturalSortKey(key_, names_.At(record.start));
        FillWindow(record, key_, depth);
      }
      pending.push_back({range.begin, range.end, 0, depth});
      return;
    }
    std::vector<SortRecord> tied;
    for (std::size_t i = range.begin; i < range.end; ++i) tied.push_back(records_[i]);
    std::sort(tied.begin(), tied.end(), [&](const SortRecord& a, const SortRecord& b) {
      return names_.At(a.start) < names_.At(b.start);
    });
    for (std::size_t i = range.begin; i < range.end; ++i) records_[i] = tied[i - range.begin];
  }

  Records& records_;
  const NameBlocks& names_;
  std::string key_;
  std::vector<std::size_t> counts_, heads_, ends_;
};

// The ranges still to sort, shared by the threads that sort them.
class SharedRanges {
 public:
  explicit SharedRanges(int threads) : threads_(threads) {}

  void Push(const SortRange& range) {
    {
      std::lock_guard lock(mutex_);
      ranges_.push_back(range);
    }
    wake_.notify_one();
  }
  // Takes a range; false once no thread has any work left.
  bool Take(SortRange& range) {
    std::unique_lock lock(mutex_);
    ++idle_;
    for (;;) {
      if (!ranges_.empty()) {
        range = ranges_.back();
        ranges_.pop_back();
        --idle_;
        return true;
      }
      if (idle_ == threads_) {
        wake_.notify_all();
        return false;
      }
      wake_.wait(lock);
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<SortRange> ranges_;
  int idle_ = 0;
  const int threads_;
};

// Tells a waiting thread, once, that something is done. A mutex and a condition
// variable rather than std::latch: mingw's latch (an atomic wait) lost its wakeup
// under Wine and left the sort waiting for good.
class Signal {
 public:
  void Raise() {
    {
      std::lock_guard lock(mutex_);
      raised_ = true;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool raised_ = false;
};

}  // namespace

// On a second thread as well when there are many records: each thread first prepares
// half of them, then the big ranges that one thread splits off go to whichever thread
// is free.
void SortRecords(Records& records, const NameBlocks& names, std::size_t depth, unsigned byte,
                 const std::function<void(std::size_t begin, std::size_t end)>& prepare) {
  const std::size_t count = records.size();
  const int threads = count >= tuning::kTwoSortThreadsFrom ? 2 : 1;
  SharedRanges shared(threads);
  auto sort = [&] {
    NaturalSorter sorter(records, names);
    std::vector<SortRange> local;
    SortRange range;
    while (local.empty() ? shared.Take(range) : (range = local.back(), local.pop_back(), true)) {
      const std::size_t before = local.size();
      sorter.Step(range, local);
      if (threads == 1) continue;
      for (std::size_t i = before; i < local.size();) {
        if (local[i].end - local[i].begin >= tuning::kShareRangeFrom) {
          shared.Push(local[i]);
          local[i] = local.back();
          local.pop_back();
        } else {
          ++i;
        }
      }
    }
  };
  if (threads == 1) {
    prepare(0, count);
    if (count > 1) shared.Push({0, count, byte, depth});
    return sort();
  }
  const std::size_t half = count / 2;
  Signal prepared;
  // The helper's failures: the first is read once prepared is raised, the second
  // only after the join.
  std::exception_ptr prepareFailure, sortFailure;
  auto drain = [&shared] {
    SortRange ignored;
    while (shared.Take(ignored)) {
    }
  };
  std::thread helper([&] {
    try {
      prepare(half, count);
    } catch (...) {
      prepareFailure = std::current_exception();
    }
    prepared.Raise();
    if (prepareFailure) return drain();
    try {
      sort();
    } catch (...) {
      sortFailure = std::current_exception();
      drain();
    }
  });
  try {
    prepare(0, half);
    prepared.Wait();
    // Unprepared records must not be sorted; the helper waits in Take until told.
    if (!prepareFailure) {
      shared.Push({0, count, byte, depth});
      sort();
    } else {
      drain();
    }
  } catch (...) {
    drain();
    helper.join();
    throw;
  }
  helper.join();
  if (prepareFailure) std::rethrow_exception(prepareFailure);
  if (sortFailure) std::rethrow_exception(sortFailure);
}

}  // namespace corvane::listing::name_sort
