// SPDX-License-Identifier: MIT
#pragma once

#include "platform/drive_map.h"
#include "platform/listing.h"
#include "views/folder_source.h"

namespace corvane::views {

// The program's folders: the drives map the control paths, the lister reads, so the
// folder list and the file lists of one folder share one read of it.
class SystemFolders final : public FolderSource {
 public:
  SystemFolders(platform::Lister& lister, const platform::DriveMap& drives)
      : lister_(lister), drives_(drives) {}

  std::string NativeFolder(const std::string& path) const override;
  std::string CanonicalFolder(const std::string& nativeFolder) const override;
  std::shared_ptr<const platform::Listing> List(const std::string& nativeFolder,
                                                const std::string& pattern) const override;
  std::vector<platform::FolderTreeEntry> Rows(const std::string& canonicalFolder) const override;

 private:
  platform::Lister& lister_;
  const platform::DriveMap& drives_;
};

}  // namespace corvane::views
