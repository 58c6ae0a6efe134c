// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "paths/folder_tree.h"

namespace corvane::views {

// What the list views ask of the file system. The program answers from the system's
// lister and drives (SystemFolders); the test model answers from its folders in
// memory, with Windows-style paths. Every read throws Failure with the system's own
// description when it cannot be done.
class FolderSource {
 public:
  virtual ~FolderSource() = default;

  // The folder the process stands in, where every list starts.
  virtual std::string CurrentFolder() const = 0;
  // The folder a control's Path names: a "C:\..." path, a drive list text or a path
  // of the system. Throws Failure when no drive holds it; never reads the disk.
  virtual std::string NativeFolder(const std::string& path) const = 0;
  // The one name of a folder that can be reached (absolute, links resolved).
  virtual std::string CanonicalFolder(const std::string& nativeFolder) const = 0;
  // The folder's files whose bare names match the pattern, in natural order.
  virtual std::shared_ptr<const listing::Listing> List(const std::string& nativeFolder,
                                                       const std::string& pattern) const = 0;
  // The folder's rows as paths::FolderTree lays them out: from the root of its drive
  // down to the folder itself, all open, then its sub-folders in natural order.
  virtual std::vector<paths::FolderTreeEntry> Rows(const std::string& canonicalFolder) const = 0;
};

}  // namespace corvane::views
