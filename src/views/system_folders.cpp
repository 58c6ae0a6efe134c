// SPDX-License-Identifier: MIT
#include "views/system_folders.h"

#include "platform/native_path.h"

namespace corvane::views {

std::string SystemFolders::NativeFolder(const std::string& path) const {
  return drives_.NativeFolder(path);
}

std::string SystemFolders::CanonicalFolder(const std::string& nativeFolder) const {
  return platform::CanonicalFolder(nativeFolder);
}

std::shared_ptr<const platform::Listing> SystemFolders::List(const std::string& nativeFolder,
                                                             const std::string& pattern) const {
  return lister_.List(nativeFolder, pattern);
}

std::vector<platform::FolderTreeEntry> SystemFolders::Rows(
    const std::string& canonicalFolder) const {
  return platform::FolderTree(canonicalFolder, lister_.Folder(canonicalFolder)->subfolders(),
                              drives_);
}

}  // namespace corvane::views
