// SPDX-License-Identifier: MIT
#include "views/system_folders.h"

#include "paths/native_path.h"

namespace corvane::views {

std::string SystemFolders::CurrentFolder() const {
  return paths::CurrentFolder();
}

std::string SystemFolders::NativeFolder(const std::string& path) const {
  // Mapping a control's path is left to the drive map; the lister is not used here.
  return drives_.NativeFolder(path);
}

std::string SystemFolders::CanonicalFolder(const std::string& nativeFolder) const {
  return paths::CanonicalFolder(nativeFolder);
}

std::shared_ptr<const listing::Listing> SystemFolders::List(const std::string& nativeFolder,
                                                            const std::string& pattern) const {
  // The read goes through the lister that Rows also uses.
  return lister_.List(nativeFolder, pattern);
}

std::vector<paths::FolderTreeEntry> SystemFolders::Rows(const std::string& canonicalFolder) const {
  // The sub-folders come from the lister's read of the canonical folder, and paths::FolderTree
  // adds the ancestors from the path and the drive map.
  return paths::FolderTree(canonicalFolder, lister_.Folder(canonicalFolder)->subfolders(), drives_);
}

}  // namespace corvane::views
