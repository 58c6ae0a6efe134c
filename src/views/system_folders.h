// SPDX-License-Identifier: MIT
#pragma once

#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "views/folder_source.h"

namespace corvane::views {

// The program's folders: the drives map the control paths, the lister reads, so the
// folder list and the file lists of one folder share one read of it.
class SystemFolders final : public FolderSource {
 public:
  SystemFolders(listing::Lister& lister, const paths::DriveMap& drives)
      : lister_(lister), drives_(drives) {}

  std::string CurrentFolder() const override;
  std::string NativeFolder(const std::string& path) const override;
  std::string CanonicalFolder(const std::string& nativeFolder) const override;
  std::shared_ptr<const listing::Listing> List(const std::string& nativeFolder,
                                               const std::string& pattern) const override;
  std::vector<paths::FolderTreeEntry> Rows(const std::string& canonicalFolder) const override;

 private:
  listing::Lister& lister_;
  const paths::DriveMap& drives_;
};

}  // namespace corvane::views
