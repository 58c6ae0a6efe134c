// SPDX-License-Identifier: MIT
#include "platform/listing.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <list>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "controls/failure.h"
#include "platform/natural_order.h"
#include "platform/pattern.h"

namespace corvane::platform {
namespace {

// Sorting a million names by NaturalLess would chase two strings per comparison. We
// sort small records instead: 11 bytes of the sort key and a count of how many of them
// are real (12 when the key goes on), packed in two integers, next to where the name
// starts; 16 bytes a record. The records are put in order by a radix sort on those 12
// bytes; records that tie are sorted again on the next 11 bytes of their keys, and so
// on; names whose keys are equal whole fall back to their bytes. The bytes that all
// keys share at the start are skipped, so names like file000001.txt ... file999999.txt
// are ordered by records that never look at their keys again.
constexpr std::size_t kWindowBytes = 11;
constexpr unsigned kCompressed = 8;  // window bytes that the sort reads as one number

struct SortRecord {
  std::uint64_t high;
  std::uint32_t low;  // 3 more key bytes, then the count
  std::uint32_t start;
};
static_assert(sizeof(SortRecord) == 16);

bool WindowLess(const SortRecord& a, const SortRecord& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}
bool SameWindow(const SortRecord& a, const SortRecord& b) {
  return a.high == b.high && a.low == b.low;
}
bool KeyGoesOn(const SortRecord& record) {
  return (record.low & 0xFF) > kWindowBytes;
}
unsigned WindowByte(const SortRecord& record, unsigned at) {
  return at < 8 ? static_cast<unsigned>(record.high >> (56 - 8 * at)) & 0xFF
                : (record.low >> (24 - 8 * (at - 8))) & 0xFF;
}

std::uint64_t LoadBigEndian(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

std::uint32_t LoadBigEndian32(const unsigned char* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, 4);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap32(value);
  return value;
}

std::uint64_t BigEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

void FillWindow(SortRecord& record, std::string_view key, std::size_t depth) {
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

// The records of a folder, in chunks, so that neither growing nor sorting them ever
// holds two copies.
class Records {
 public:
  static constexpr unsigned kChunkBits = 16;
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

using NameAtFunction = std::string_view (*)(const void* context, std::uint32_t start);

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
  template <typename NameAt>
  NaturalSorter(Records& records, const NameAt& nameAt)
      : records_(records), context_(&nameAt), nameAt_([](const void* context, std::uint32_t start) {
          return (*static_cast<const NameAt*>(context))(start);
        }) {}

  // Sorts one range; what needs sorting further goes to `pending`.
  void Step(const SortRange& range, std::vector<SortRange>& pending) {
    const std::size_t count = range.end - range.begin;
    if (count < 2) return;
    if (range.byte > kWindowBytes) return Ties(range, pending);
    if (count <= kSmall) return SortSmall(range, pending);
    for (unsigned byte = range.byte; byte <= kWindowBytes;) {
      if (count >= kWideFrom && byte < kWindowBytes) {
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
  static constexpr std::size_t kSmall = 32;
  static constexpr std::size_t kWideFrom = 1 << 16;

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
        AppendNaturalSortKey(key_, nameAt_(context_, record.start));
        FillWindow(record, key_, depth);
      }
      pending.push_back({range.begin, range.end, 0, depth});
      return;
    }
    std::vector<SortRecord> tied;
    for (std::size_t i = range.begin; i < range.end; ++i) tied.push_back(records_[i]);
    std::sort(tied.begin(), tied.end(), [&](const SortRecord& a, const SortRecord& b) {
      return nameAt_(context_, a.start) < nameAt_(context_, b.start);
    });
    for (std::size_t i = range.begin; i < range.end; ++i) records_[i] = tied[i - range.begin];
  }

  Records& records_;
  const void* context_;
  NameAtFunction nameAt_;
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

// Sorts all records, on a second thread as well when there are many: each thread
// first prepares half of the records (prepare(begin, end)), then the big ranges that
// one thread splits off go to whichever thread is free.
template <typename NameAt, typename Prepare>
void SortRecords(Records& records, const NameAt& nameAt, std::size_t depth, unsigned byte,
                 const Prepare& prepare) {
  constexpr std::size_t kTwoThreadsFrom = 1 << 17;
  constexpr std::size_t kShareFrom = 1 << 12;
  const std::size_t count = records.size();
  const int threads = count >= kTwoThreadsFrom ? 2 : 1;
  SharedRanges shared(threads);
  auto sort = [&] {
    NaturalSorter sorter(records, nameAt);
    std::vector<SortRange> local;
    SortRange range;
    while (local.empty() ? shared.Take(range) : (range = local.back(), local.pop_back(), true)) {
      const std::size_t before = local.size();
      sorter.Step(range, local);
      if (threads == 1) continue;
      for (std::size_t i = before; i < local.size();) {
        if (local[i].end - local[i].begin >= kShareFrom) {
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

// Where the reader's names are turned into records: the key of each name is folded,
// its window taken after the start that all keys so far share.
class RecordMaker {
 public:
  template <typename Blocks>
  void Make(const Blocks& blocks, std::size_t upTo) {
    while (records_.size() < upTo) {
      if (offset_ == FolderSnapshot::kBlockSize || blocks[block_].get()[offset_] == 0) {
        ++block_;
        offset_ = 0;
      }
      const auto* at = reinterpret_cast<const unsigned char*>(blocks[block_].get() + offset_);
      std::size_t length = std::size_t{at[0]} - 1u;
      std::size_t header = 1;
      if (at[0] == 0xFF) {
        length = at[1] | (std::size_t{at[2]} << 8) | (std::size_t{at[3]} << 16);
        header = 4;
      }
      const std::uint32_t start =
          static_cast<std::uint32_t>((block_ << FolderSnapshot::kBlockBits) | offset_);
      offset_ += header + length;
      const std::string_view name(reinterpret_cast<const char*>(at + header), length);
      const unsigned char* key = buffer_;
      std::size_t keyLength = 0;
      if (MostNaturalSortKeyBytes(length) <= sizeof buffer_) {
        keyLength = WriteNaturalSortKey(name, buffer_);
      } else {
        key_.resize(MostNaturalSortKeyBytes(length));
        keyLength = WriteNaturalSortKey(name, reinterpret_cast<unsigned char*>(key_.data()));
        key = reinterpret_cast<const unsigned char*>(key_.data());
      }
      if (records_.size() == 0) {
        shared_.assign(reinterpret_cast<const char*>(key), keyLength);
        depth_ = keyLength;
        depths_.emplace_back(0, depth_);
      } else {
        const std::size_t n = std::min(depth_, keyLength);
        if (std::memcmp(key, shared_.data(), n) != 0 || n < depth_) {
          const auto* shared = reinterpret_cast<const unsigned char*>(shared_.data());
          depth_ = static_cast<std::size_t>(std::mismatch(key, key + n, shared).first - key);
          depths_.emplace_back(records_.size(), depth_);
        }
      }
      SortRecord record;
      record.start = start;
      const std::size_t rest = keyLength - depth_;
      if (key == buffer_ && depth_ + 12 <= sizeof buffer_) {
        // Twelve bytes at once, then only the key's own ones kept: the buffer holds
        // earlier keys' bytes past this one's end.
        record.high = LoadBigEndian(key + depth_);
        record.low = LoadBigEndian32(key + depth_ + 8);
        if (rest < 8) {
          record.high &= rest == 0 ? 0 : ~std::uint64_t{0} << (8 * (8 - rest));
          record.low = 0;
        } else if (rest < 12) {
          record.low &= rest == 8 ? 0 : ~std::uint32_t{0} << (8 * (12 - rest));
        }
        record.low = (record.low & ~std::uint32_t{0xFF}) |
                     static_cast<std::uint32_t>(rest > kWindowBytes ? kWindowBytes + 1 : rest);
      } else {
        FillWindow(record, std::string_view(reinterpret_cast<const char*>(key), keyLength), depth_);
      }
      Saw(record);
      records_.push_back(record);
    }
  }

  // Brings the windows of the first records, taken while more of the keys seemed
  // shared, to the depth that all of them share; gives that depth.
  std::size_t Settle() {
    for (std::size_t i = 0; i + 1 < depths_.size(); ++i) {
      const std::size_t end = depths_[i + 1].first;
      for (std::size_t r = depths_[i].first; r < end; ++r) {
        MoveWindow(records_[r], shared_, depths_[i].second, depth_);
        Saw(records_[r]);
      }
    }
    depths_.clear();
    return depth_;
  }

  Records& records() { return records_; }

  // Plans to replace the first 8 bytes of every window by a number that orders the
  // windows as those bytes do, so that the radix sort spends no pass on bytes that
  // never vary or vary little (the digits of numbered names take 10 of 256 values).
  // Window byte i takes one of the values seen there; the 8 bytes read as the digits
  // of a number with those counts as bases, which always fits in 64 bits. Bytes 8 and
  // on stay in place, and the sort reads them after the number.
  class Compression {
   public:
    explicit Compression(const std::uint64_t (&seen)[kCompressed][4]) {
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
    // The first byte of the numbers that is not 0 throughout: where the sort starts.
    unsigned firstByte() const { return firstByte_; }

    void Apply(Records& records, std::size_t begin, std::size_t end) const {
      records.ForEach(begin, end, [&](SortRecord& record) {
        std::uint64_t number = 0;
        for (const Digit& digit : digits_) {
          number = number * digit.base + digit.rank[(record.high >> digit.shift) & 0xFF];
        }
        record.high = number;
      });
    }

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
  void Saw(const SortRecord& record) {
    for (unsigned at = 0; at < kCompressed; ++at) {
      const unsigned value = static_cast<unsigned>(record.high >> (56 - 8 * at)) & 0xFF;
      seen_[at][value / 64] |= std::uint64_t{1} << (value % 64);
    }
  }

  Records records_;
  std::uint64_t seen_[kCompressed][4] = {};  // the values seen at each window byte
  std::size_t block_ = 0;
  std::size_t offset_ = 0;
  unsigned char buffer_[MostNaturalSortKeyBytes(0xFD)] = {};  // the key of a short name
  std::string key_;                                           // of a longer one
  std::string shared_;                                        // the first name's key
  std::size_t depth_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> depths_;  // first record, its depth
};

}  // namespace

void FolderSnapshot::FreeBlock::operator()(char* block) const {
  std::free(block);
}

FolderSnapshot::FolderSnapshot() = default;
FolderSnapshot::FolderSnapshot(FolderSnapshot&& other) noexcept {
  *this = std::move(other);
}
FolderSnapshot& FolderSnapshot::operator=(FolderSnapshot&& other) noexcept {
  blocks_ = std::move(other.blocks_);
  blockBytes_ = std::exchange(other.blockBytes_, 0);
  order_ = std::move(other.order_);
  size_ = std::exchange(other.size_, 0);  // a moved-from snapshot is empty, not torn
  subfolders_ = std::move(other.subfolders_);
  return *this;
}
FolderSnapshot::~FolderSnapshot() = default;

FolderSnapshot::FolderSnapshot(std::vector<std::string> names) {
  Builder builder;
  for (const std::string& name : names) builder.add(name);
  *this = builder.finish();
}

std::size_t FolderSnapshot::bytes() const {
  std::size_t subfolders = subfolders_.capacity() * sizeof(std::string);
  for (const std::string& name : subfolders_) {
    if (name.capacity() > 15) subfolders += name.capacity() + 1;
  }
  return sizeof(*this) + blockBytes_ + blocks_.capacity() * sizeof(Block) +
         order_.capacity() * sizeof(order_[0]) + size_ * sizeof(std::uint32_t) + subfolders;
}

// The reader appends names to blocks; once a folder proves big, a second thread turns
// the names published so far into records while the reader goes on.
struct FolderSnapshot::Builder::Work {
  static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kBlockBits);
  static constexpr std::size_t kThreadAfter = 4096;  // names
  static constexpr std::size_t kPublishEvery = 512;  // names

  Work() { blocks.reserve(kMaxBlocks); }  // never moves while the second thread reads it
  ~Work() { Close(); }

  void Publish(bool close) {
    {
      std::lock_guard lock(mutex);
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
        maker.Make(blocks, upTo);
        made = upTo;
        if (last) return;
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }

  // The reader's.
  std::vector<Block> blocks;
  std::size_t used = 0;  // bytes of the last block
  std::size_t count = 0;
  std::size_t blockBytes = 0;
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

void FolderSnapshot::Builder::add(std::string_view name) {
  Work& work = *work_;
  constexpr std::size_t kLongest = kBlockSize - 4;
  if (name.size() > kLongest) throw Failure("File name too long");
  const std::size_t header = name.size() < 0xFE ? 1 : 4;
  const std::size_t need = header + name.size();
  if (work.blocks.empty() || work.used + need > kBlockSize) {
    if (work.blocks.size() == Work::kMaxBlocks) {
      throw Failure("Too many file names in one folder");
    }
    if (!work.blocks.empty() && work.used < kBlockSize) work.blocks.back().get()[work.used] = 0;
    char* block = static_cast<char*>(std::malloc(kBlockSize));
    if (block == nullptr) throw std::bad_alloc();
    work.blocks.emplace_back(block);
    work.blockBytes += kBlockSize;
    work.used = 0;
  }
  auto* at = reinterpret_cast<unsigned char*>(work.blocks.back().get() + work.used);
  if (header == 1) {
    at[0] = static_cast<unsigned char>(name.size() + 1);
  } else {
    at[0] = 0xFF;
    at[1] = static_cast<unsigned char>(name.size());
    at[2] = static_cast<unsigned char>(name.size() >> 8);
    at[3] = static_cast<unsigned char>(name.size() >> 16);
  }
  if (!name.empty()) std::memcpy(at + header, name.data(), name.size());
  work.used += need;
  ++work.count;
  if (work.thread.joinable()) {
    if (work.count % Work::kPublishEvery == 0) work.Publish(false);
  } else if (work.count == Work::kThreadAfter) {
    work.published = work.count;
    work.thread = std::thread([&work] { work.Run(); });
  }
}

FolderSnapshot FolderSnapshot::Builder::finish() {
  Work& work = *work_;
  if (work.thread.joinable()) {
    work.Close();
    if (work.failure) std::rethrow_exception(work.failure);
  } else {
    work.maker.Make(work.blocks, work.count);
  }

  FolderSnapshot snapshot;
  if (!work.blocks.empty()) {
    // The last block gives back what it does not use.
    char* last = work.blocks.back().release();
    char* shrunk = static_cast<char*>(std::realloc(last, std::max<std::size_t>(work.used, 1)));
    work.blocks.back().reset(shrunk != nullptr ? shrunk : last);
    if (shrunk != nullptr) work.blockBytes -= kBlockSize - std::max<std::size_t>(work.used, 1);
  }
  snapshot.blocks_ = std::move(work.blocks);
  snapshot.blocks_.shrink_to_fit();
  snapshot.blockBytes_ = work.blockBytes;

  Records& records = work.maker.records();
  const std::size_t depth = work.maker.Settle();
  auto nameAt = [&snapshot](std::uint32_t start) { return snapshot.NameAt(start); };
  const RecordMaker::Compression compression = work.maker.PlanCompression();
  SortRecords(records, nameAt, depth, compression.firstByte(),
              [&](std::size_t begin, std::size_t end) { compression.Apply(records, begin, end); });
  // The order a chunk at a time, each chunk of records given back once read: the
  // records and the order are never held whole together.
  static_assert(Records::kChunkBits == kOrderBits);
  snapshot.size_ = records.size();
  snapshot.order_.reserve((snapshot.size_ + kOrderChunk - 1) / kOrderChunk);
  for (std::size_t begin = 0; begin < snapshot.size_; begin += kOrderChunk) {
    const std::size_t end = std::min(snapshot.size_, begin + kOrderChunk);
    auto& chunk =
        snapshot.order_.emplace_back(std::make_unique_for_overwrite<std::uint32_t[]>(end - begin));
    std::size_t i = 0;
    records.ForEach(begin, end, [&](const SortRecord& record) { chunk[i++] = record.start; });
    records.FreeChunk(begin >> kOrderBits);
  }
  work_ = std::make_unique<Work>();

  std::sort(subfolders_.begin(), subfolders_.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  snapshot.subfolders_ = std::move(subfolders_);
  subfolders_.clear();
  return snapshot;
}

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
  constexpr std::size_t kInStoredOrderFrom = 1 << 16;
  std::size_t count = 0;
  if (size >= kInStoredOrderFrom) {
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

namespace {

using namespace std::chrono_literals;

// A few folders and listings are kept: enough for both file lists and a step back,
// few enough that walking through big folders does not pile them up.
constexpr std::size_t kKeptFolders = 4;
constexpr std::size_t kKeptListings = 8;
constexpr auto kSettled = 2s;
constexpr auto kFresh = 500ms;

class SystemLister : public Lister {
 public:
  SystemLister(ListerClocks clocks, NetworkTest onNetwork)
      : clocks_(std::move(clocks)), onNetwork_(std::move(onNetwork)) {}

  std::shared_ptr<const Listing> List(const std::string& nativeFolder,
                                      const std::string& pattern) override {
    std::lock_guard lock(mutex_);
    std::shared_ptr<const FolderSnapshot> folder = Snapshot(nativeFolder);
    for (auto it = listings_.begin(); it != listings_.end(); ++it) {
      if (it->folder == nativeFolder && it->pattern == pattern) {
        if (it->listing->folder() == folder) {
          listings_.splice(listings_.begin(), listings_, it);
          return it->listing;
        }
        listings_.erase(it);
        break;
      }
    }
    auto listing = std::make_shared<const Listing>(folder, pattern);
    listings_.push_front({nativeFolder, pattern, listing});
    if (listings_.size() > kKeptListings) listings_.pop_back();
    return listing;
  }

  std::shared_ptr<const FolderSnapshot> Folder(const std::string& nativeFolder) override {
    std::lock_guard lock(mutex_);
    return Snapshot(nativeFolder);
  }

  std::uint64_t reads() const override {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  struct KeptFolder {
    std::string path;
    FolderStamp stamp;
    std::chrono::system_clock::time_point readWall;
    std::chrono::steady_clock::time_point readSteady;  // when the read finished
    bool onNetwork = false;
    std::uint64_t visit = 0;  // which run of requests for one folder read it
    std::shared_ptr<const FolderSnapshot> snapshot;
  };
  struct KeptListing {
    std::string folder;
    std::string pattern;
    std::shared_ptr<const Listing> listing;
  };

  bool Reusable(const KeptFolder& kept, const std::optional<FolderStamp>& stamp) {
    if (!stamp || !(*stamp == kept.stamp)) return false;
    const bool fresh = clocks_.steady() - kept.readSteady < kFresh;
    if (kept.onNetwork) return fresh && kept.visit == visit_;
    // A stamp later than the read (a clock ahead of ours) is never settled.
    const bool settled = stamp->modified < kept.readWall - kSettled;
    return settled || fresh;
  }

  std::shared_ptr<const FolderSnapshot> Snapshot(const std::string& path) {
    if (path != lastPath_) {
      lastPath_ = path;
      ++visit_;
    }
    std::optional<FolderStamp> stamp = StampFolder(path);
    auto kept = std::find_if(folders_.begin(), folders_.end(),
                             [&](const KeptFolder& f) { return f.path == path; });
    if (kept != folders_.end()) {
      if (Reusable(*kept, stamp)) {
        folders_.splice(folders_.begin(), folders_, kept);
        return kept->snapshot;
      }
      folders_.erase(kept);
    }
    // The stamp is taken before the read, so a change during the read shows as a
    // changed stamp next time.
    KeptFolder entry;
    entry.path = path;
    entry.readWall = clocks_.wall();
    entry.onNetwork = onNetwork_ && onNetwork_(path);
    entry.visit = visit_;
    entry.snapshot = std::make_shared<const FolderSnapshot>(ReadFolder(path));
    // Fresh counts from the end of the read: a read of a huge folder may itself take
    // longer than the window, and the lists that follow it must still share it.
    entry.readSteady = clocks_.steady();
    ++reads_;
    if (!stamp) return entry.snapshot;  // nothing to check it against later
    entry.stamp = *stamp;
    folders_.push_front(std::move(entry));
    if (folders_.size() > kKeptFolders) folders_.pop_back();
    return folders_.front().snapshot;
  }

  ListerClocks clocks_;
  NetworkTest onNetwork_;
  mutable std::mutex mutex_;
  std::list<KeptFolder> folders_;
  std::list<KeptListing> listings_;
  std::uint64_t reads_ = 0;
  std::string lastPath_;
  std::uint64_t visit_ = 0;
};

}  // namespace

std::unique_ptr<Lister> MakeSystemLister(NetworkTest onNetwork) {
  return MakeSystemLister(ListerClocks{}, std::move(onNetwork));
}

std::unique_ptr<Lister> MakeSystemLister(ListerClocks clocks, NetworkTest onNetwork) {
  return std::make_unique<SystemLister>(std::move(clocks), std::move(onNetwork));
}

NetworkTest NetworkDrives(const DriveMap& drives, DriveTypeQuery& types) {
  return [drives, &types](const std::string& nativeFolder) {
    const std::optional<Drive> drive = drives.DriveOf(nativeFolder);
    if (!drive) return false;
    const std::string root{drive->letter, ':', '\\'};
    return types.GetDriveTypeA(root) == DriveTypeQuery::kDriveRemote;
  };
}

std::unique_ptr<Lister> MakeProgramLister(const DriveMap& drives,
                                          std::function<DriveTypeQuery&()> types) {
  return MakeSystemLister([&drives, types = std::move(types),
                           onNetwork = NetworkTest{}](const std::string& nativeFolder) mutable {
    if (!onNetwork) onNetwork = NetworkDrives(drives, types());
    return onNetwork(nativeFolder);
  });
}

}  // namespace corvane::platform
