// SPDX-License-Identifier: MIT
#include "listing/lister.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

#include "listing/listing.h"
#include "listing/listing_tuning.h"

namespace corvane::listing {
namespace {

using namespace std::chrono_literals;

// The windows of the rules in lister.h: part of what the lister does, not tuning.
constexpr auto kSettled = 2s;
constexpr auto kFresh = 500ms;

class CachingLister : public Lister {
 public:
  CachingLister(FolderReader reader, ListerClocks clocks, NetworkTest onNetwork)
      : reader_(std::move(reader)), clocks_(std::move(clocks)), onNetwork_(std::move(onNetwork)) {}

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
    if (listings_.size() > tuning::kKeptListings) listings_.pop_back();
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
    std::optional<FolderStamp> stamp = reader_.stamp(path);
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
    entry.snapshot = std::make_shared<const FolderSnapshot>(reader_.read(path));
    // Fresh counts from the end of the read: a read of a huge folder may itself take
    // longer than the window, and the lists that follow it must still share it.
    entry.readSteady = clocks_.steady();
    ++reads_;
    if (!stamp) return entry.snapshot;  // nothing to check it against later
    entry.stamp = *stamp;
    folders_.push_front(std::move(entry));
    if (folders_.size() > tuning::kKeptFolders) folders_.pop_back();
    return folders_.front().snapshot;
  }

  FolderReader reader_;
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

std::unique_ptr<Lister> MakeLister(FolderReader reader, ListerClocks clocks,
                                   NetworkTest onNetwork) {
  return std::make_unique<CachingLister>(std::move(reader), std::move(clocks),
                                         std::move(onNetwork));
}

}  // namespace corvane::listing
