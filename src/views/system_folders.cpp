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

std::vector<std::string> SystemFolders::Subfolders(const std::string& canonicalFolder) const {
  return lister_.Folder(canonicalFolder)->subfolders();
}

// The folder tree without sub-folders is the folder's ancestors and itself.
std::vector<platform::FolderTreeEntry> SystemFolders::OpenRows(
    const std::string& canonicalFolder) const {
  return platform::FolderTree(canonicalFolder, {}, drives_);
}

std::string SystemFolders::Child(const std::string& folder, const std::string& name) const {
  return platform::FromFsPath(platform::ToFsPath(folder) / platform::ToFsPath(name));
}

}  // namespace corvane::views
