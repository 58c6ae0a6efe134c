// SPDX-License-Identifier: MIT
#include "platform/system_lister.h"
#include "listing/lister.h"

#include <utility>

namespace corvane::platform {

// Puts StampFolder and ReadFolder behind lambdas, each forwarding the folder unchanged, so the
// lister can call either through the FolderReader without naming the platform functions.
listing::FolderReader SystemFolderReader() {
  return {[](const std::string& folder) { return StampFolder(folder); },
          [](const std::string& folder) { return ReadFolder(folder); }};
}

std::unique_ptr<listing::Lister> MakeSystemLister(listing::NetworkTest onNetwork) {
  return MakeSystemLister(listing::ListerClocks{}, std::move(onNetwork));
}

// Both overloads end here; the one-argument form above passes default-constructed clocks.
std::unique_ptr<listing::Lister> MakeSystemLister(listing::ListerClocks clocks,
                                                  listing::NetworkTest onNetwork) {
  return listing::MakeLister(SystemFolderReader(), std::move(clocks), std::move(onNetwork));
}

listing::NetworkTest NetworkDrives(const paths::DriveMap& drives, DriveTypeQuery& types) {
  // The drive map is copied into the test but `types` is held by reference, so the query must
  // outlive every lister using it. A folder on drive d is asked about as "d:\"; only kDriveRemote
  // counts as network.
  return [drives, &types](const std::string& nativeFolder) {
    const std::optional<paths::Drive> drive = drives.DriveOf(nativeFolder);
    if (!drive) return false;
    const std::string root{drive->letter, ':', '\\'};
    return types.GetDriveTypeA(root) == DriveTypeQuery::kDriveRemote;
  };
}

std::unique_ptr<listing::Lister> MakeProgramLister(const paths::DriveMap& drives,
                                                   std::function<DriveTypeQuery&()> types) {
  // `drives` is held by reference and must outlive the lister; the test starts empty, and the
  // first call builds it from `types()`, which later calls reuse.
  return MakeSystemLister([&drives, types = std::move(types), onNetwork = listing::NetworkTest{}](
                              const std::string& nativeFolder) mutable {
    if (!onNetwork) onNetwork = NetworkDrives(drives, types());
    return onNetwork(nativeFolder);
  });
}

}  // namespace corvane::platform
