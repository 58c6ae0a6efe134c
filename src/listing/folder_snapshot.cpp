// SPDX-License-Identifier: MIT
#include "listing/folder_snapshot.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "listing/name_sort.h"
#include "listing/natural_order.h"
#include "listing/record_maker.h"

namespace corvane::listing {

FolderSnapshot::FolderSnapshot() = default;
// Delegates to move assignment, so both moves treat the moved-from side alike.
FolderSnapshot::FolderSnapshot(FolderSnapshot&& other) noexcept {
  *this = std::move(other);
}
FolderSnapshot& FolderSnapshot::operator=(FolderSnapshot&& other) noexcept {
  names_ = std::move(other.names_);
  order_ = std::move(other.order_);
  size_ = std::exchange(other.size_, 0);  // a moved-from snapshot is empty, not torn
  subfolders_ = std::move(other.subfolders_);
  return *this;
}
FolderSnapshot::~FolderSnapshot() = default;

// Built through a Builder, so that names given as a vector get records and an order made just as
// for names read from a folder.
FolderSnapshot::FolderSnapshot(std::vector<std::string> names) {
  Builder builder;
  for (const std::string& name : names) builder.Add(name);
  *this = builder.Finish();
}

std::size_t FolderSnapshot::bytes() const {
  // Estimates heap use: strings with a capacity over 15 are counted as a heap block of their
  // capacity plus a terminator, shorter ones as held inside the string object.
  std::size_t subfolders = subfolders_.capacity() * sizeof(std::string);
  for (const std::string& name : subfolders_) {
    if (name.capacity() > 15) subfolders += name.capacity() + 1;
  }
  // The order counts as size_ uint32 entries, plus its table of chunk pointers.
  return sizeof(*this) + names_.bytes() + order_.capacity() * sizeof(order_[0]) +
         size_ * sizeof(std::uint32_t) + subfolders;
}

// The reader appends names to blocks; once a folder proves big, a second thread turns
// the names published so far into records while the reader goes on.
struct FolderSnapshot::Builder::Work {
  Work() { names.ReserveAll(); }  // never moves while the second thread reads it
  ~Work() { Close(); }

  void Publish(bool close) {
    {
      std::lock_guard lock(mutex);
      // published is copied from count under the lock; count itself is only the reader's, so the
      // second thread never reads it.
      published = count;
      closed = close;
    }
    wake.notify_one();
  }
  void Close() {
    if (!thread.joinable()) return;
    Publish(true);
    thread.join();
  }
  // Each wake makes records for the names up to published. closed is read in the same locked step,
  // so the names of the final Publish(true) are still made before the thread returns.
  void Run() {
    try {
      std::size_t made = 0;
      for (;;) {
        std::size_t upTo;
        bool last;
        {
          std::unique_lock lock(mutex);
          wake.wait(lock, [&] { return published > made || closed; });
          upTo = published;
          last = closed;
        }
        maker.Make(names, upTo);
        made = upTo;
        if (last) return;
      }
    } catch (...) {
      // Kept rather than let out, since an exception leaving a thread's function ends the program;
      // Finish rethrows it after the join.
      failure = std::current_exception();
    }
  }

  // The reader's.
  NameBlocks names;
  std::size_t count = 0;
  // Shared.
  std::mutex mutex;
  std::condition_variable wake;
  std::size_t published = 0;
  bool closed = false;
  // The second thread's, until it ends.
  RecordMaker maker;
  std::exception_ptr failure;
  std::thread thread;
};

FolderSnapshot::Builder::Builder() : work_(std::make_unique<Work>()) {}
FolderSnapshot::Builder::~Builder() = default;

void FolderSnapshot::Builder::Add(std::string_view name) {
  Work& work = *work_;
  work.names.Append(name);
  ++work.count;
  if (work.thread.joinable()) {
    if (work.count % tuning::kPublishEvery == 0) work.Publish(false);
  } else if (work.count == tuning::kKeyThreadAfter) {
    work.published = work.count;
    work.thread = std::thread([&work] { work.Run(); });
  }
}

FolderSnapshot FolderSnapshot::Builder::Finish() {
  Work& work = *work_;
  // Close publishes the final count and joins, so every name has its record before the records are
  // read.
  if (work.thread.joinable()) {
    work.Close();
    if (work.failure) std::rethrow_exception(work.failure);
  } else {
    // Without a second thread, all records are made here, on the calling thread.
    work.maker.Make(work.names, work.count);
  }

  FolderSnapshot snapshot;
  work.names.Shrink();
  snapshot.names_ = std::move(work.names);

  RecordMaker::Records& records = work.maker.records();
  const std::size_t depth = work.maker.Settle();
  const RecordMaker::Compression compression = work.maker.PlanCompression();
  name_sort::SortRecords(
      records, snapshot.names_, depth, compression.firstByte(),
      [&](std::size_t begin, std::size_t end) { compression.Apply(records, begin, end); });
  // The order a chunk at a time, each chunk of records given back once read: the
  // records and the order are never held whole together.
  static_assert(RecordMaker::Records::kChunkBits == kOrderBits);
  snapshot.size_ = records.size();
  // Rounds up, so that a last partial chunk gets its own array.
  snapshot.order_.reserve((snapshot.size_ + kOrderChunk - 1) / kOrderChunk);
  for (std::size_t begin = 0; begin < snapshot.size_; begin += kOrderChunk) {
    const std::size_t end = std::min(snapshot.size_, begin + kOrderChunk);
    auto& chunk =
        snapshot.order_.emplace_back(std::make_unique_for_overwrite<std::uint32_t[]>(end - begin));
    std::size_t i = 0;
    records.ForEach(begin, end,
                    [&](const name_sort::SortRecord& record) { chunk[i++] = record.start; });
    // Given the static_assert, begin >> kOrderBits is the index of the record chunk just copied,
    // which can then be freed.
    records.FreeChunk(begin >> kOrderBits);
  }
  // A fresh Work replaces the spent one, whose thread has already been joined, so that a later Add
  // starts from empty state.
  work_ = std::make_unique<Work>();

  // Sub-folder names are put in natural order here, apart from the files, whose order SortRecords
  // gives.
  std::sort(subfolders_.begin(), subfolders_.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  snapshot.subfolders_ = std::move(subfolders_);
  // Cleared after the move, since a moved-from vector is left valid but is not promised to be
  // empty.
  subfolders_.clear();
  return snapshot;
}

}  // namespace corvane::listing
