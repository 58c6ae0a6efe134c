#include "platform/listing.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <utility>

#include "controls/failure.h"
#include "platform/natural_order.h"
#include "platform/pattern.h"

namespace corvane::platform {
namespace {

// Sorting a million names by NaturalLess would chase two strings per comparison. We
// sort small records instead: 15 bytes of the sort key and a count of how many of them
// are real (16 when the key goes on), packed in two integers, next to the name's
// index. Records that tie are sorted again on the next 15 bytes of their keys, and so
// on; names whose keys are equal whole fall back to their bytes. The bytes that all
// keys share at the start are skipped, so names like file000001.txt ... file999999.txt
// are ordered in one pass over records that never look at their keys again.
struct SortRecord {
  std::uint64_t high;
  std::uint64_t low;  // 7 more key bytes, then the count
  std::uint32_t index;

  bool operator<(const SortRecord& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
  bool SameWindow(const SortRecord& other) const { return high == other.high && low == other.low; }
  bool KeyGoesOn() const { return (low & 0xFF) > kWindowBytes; }

  static constexpr std::size_t kWindowBytes = 15;
};

void FillWindow(SortRecord& record, std::string_view key, std::size_t depth) {
  std::size_t rest = depth < key.size() ? key.size() - depth : 0;
  std::size_t real = std::min(rest, SortRecord::kWindowBytes);
  unsigned char bytes[SortRecord::kWindowBytes] = {};
  if (real > 0) std::memcpy(bytes, key.data() + depth, real);
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  for (std::size_t i = 0; i < 8; ++i) high = (high << 8) | bytes[i];
  for (std::size_t i = 8; i < SortRecord::kWindowBytes; ++i) low = (low << 8) | bytes[i];
  record.high = high;
  record.low = (low << 8) | (rest > SortRecord::kWindowBytes ? SortRecord::kWindowBytes + 1 : rest);
}

// The permutation that puts the names in natural order.
std::vector<std::uint32_t> NaturalPermutation(const std::string& arena,
                                              const std::vector<std::uint32_t>& offsets) {
  std::size_t count = offsets.size() - 1;
  std::string keys;
  keys.reserve(arena.size() + arena.size() / 4 + 16);
  std::vector<std::size_t> keyOffsets;
  keyOffsets.reserve(count + 1);
  keyOffsets.push_back(0);
  for (std::size_t i = 0; i < count; ++i) {
    AppendNaturalSortKey(keys,
                         std::string_view(arena.data() + offsets[i], offsets[i + 1] - offsets[i]));
    keyOffsets.push_back(keys.size());
  }
  auto key = [&](std::uint32_t i) {
    return std::string_view(keys.data() + keyOffsets[i], keyOffsets[i + 1] - keyOffsets[i]);
  };
  auto name = [&](std::uint32_t i) {
    return std::string_view(arena.data() + offsets[i], offsets[i + 1] - offsets[i]);
  };

  // The start that every key shares.
  std::size_t shared = count > 0 ? key(0).size() : 0;
  for (std::size_t i = 1; i < count && shared > 0; ++i) {
    std::string_view k = key(static_cast<std::uint32_t>(i));
    std::size_t n = std::min(shared, k.size());
    shared = static_cast<std::size_t>(
        std::mismatch(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(n), keys.begin()).first -
        k.begin());
  }

  std::vector<SortRecord> records(count);
  for (std::size_t i = 0; i < count; ++i) records[i].index = static_cast<std::uint32_t>(i);

  struct Range {
    std::size_t begin, end, depth;
  };
  std::vector<Range> pending;
  if (count > 1) pending.push_back({0, count, shared});
  while (!pending.empty()) {
    Range range = pending.back();
    pending.pop_back();
    auto first = records.begin() + static_cast<std::ptrdiff_t>(range.begin);
    auto last = records.begin() + static_cast<std::ptrdiff_t>(range.end);
    for (auto it = first; it != last; ++it) FillWindow(*it, key(it->index), range.depth);
    std::sort(first, last);
    for (auto run = first; run != last;) {
      auto runEnd = run + 1;
      while (runEnd != last && runEnd->SameWindow(*run)) ++runEnd;
      if (runEnd - run > 1) {
        if (run->KeyGoesOn()) {
          pending.push_back({static_cast<std::size_t>(run - records.begin()),
                             static_cast<std::size_t>(runEnd - records.begin()),
                             range.depth + SortRecord::kWindowBytes});
        } else {
          std::sort(run, runEnd, [&](const SortRecord& a, const SortRecord& b) {
            return name(a.index) < name(b.index);
          });
        }
      }
      run = runEnd;
    }
  }

  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = records[i].index;
  return order;
}

}  // namespace

FolderSnapshot::FolderSnapshot(std::vector<std::string> names) {
  Builder builder;
  for (const std::string& name : names) builder.add(name);
  *this = builder.finish();
}

std::size_t FolderSnapshot::bytes() const {
  return sizeof(*this) + arena_.capacity() + offsets_.capacity() * sizeof(std::uint32_t);
}

void FolderSnapshot::Builder::add(std::string_view name) {
  if (name.size() > std::numeric_limits<std::uint32_t>::max() - arena_.size()) {
    throw Failure("Too many file names in one folder");
  }
  arena_.append(name);
  offsets_.push_back(static_cast<std::uint32_t>(arena_.size()));
}

FolderSnapshot FolderSnapshot::Builder::finish() {
  FolderSnapshot snapshot;
  std::vector<std::uint32_t> order = NaturalPermutation(arena_, offsets_);
  snapshot.arena_.reserve(arena_.size());
  snapshot.offsets_.reserve(order.size() + 1);
  snapshot.offsets_.push_back(0);
  for (std::uint32_t i : order) {
    snapshot.arena_.append(arena_, offsets_[i], offsets_[i + 1] - offsets_[i]);
    snapshot.offsets_.push_back(static_cast<std::uint32_t>(snapshot.arena_.size()));
  }
  arena_.clear();
  arena_.shrink_to_fit();
  offsets_.assign(1, 0);
  offsets_.shrink_to_fit();
  std::sort(subfolders_.begin(), subfolders_.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  snapshot.subfolders_ = std::move(subfolders_);
  subfolders_.clear();
  return snapshot;
}

Listing::Listing(std::shared_ptr<const FolderSnapshot> folder, std::string_view pattern)
    : folder_(std::move(folder)) {
  Pattern matcher(pattern);
  std::size_t count = folder_->size();
  for (std::size_t i = 0; i < count; ++i) {
    if (matcher.Matches(folder_->name(i))) rows_.push_back(static_cast<std::uint32_t>(i));
  }
  rows_.shrink_to_fit();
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
  explicit SystemLister(ListerClocks clocks) : clocks_(std::move(clocks)) {}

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
    std::shared_ptr<const FolderSnapshot> snapshot;
  };
  struct KeptListing {
    std::string folder;
    std::string pattern;
    std::shared_ptr<const Listing> listing;
  };

  std::shared_ptr<const FolderSnapshot> Snapshot(const std::string& path) {
    std::optional<FolderStamp> stamp = StampFolder(path);
    auto kept = std::find_if(folders_.begin(), folders_.end(),
                             [&](const KeptFolder& f) { return f.path == path; });
    if (kept != folders_.end()) {
      bool settled = stamp && stamp->modified < kept->readWall - kSettled;
      bool fresh = clocks_.steady() - kept->readSteady < kFresh;
      if (stamp && *stamp == kept->stamp && (settled || fresh)) {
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
  mutable std::mutex mutex_;
  std::list<KeptFolder> folders_;
  std::list<KeptListing> listings_;
  std::uint64_t reads_ = 0;
};

}  // namespace

std::unique_ptr<Lister> MakeSystemLister() {
  return MakeSystemLister(ListerClocks{});
}

std::unique_ptr<Lister> MakeSystemLister(ListerClocks clocks) {
  return std::make_unique<SystemLister>(std::move(clocks));
}

}  // namespace corvane::platform
