// SPDX-License-Identifier: MIT
#include "paths/folder_tree.h"

#include <filesystem>
#include <system_error>

#include "paths/native_path.h"

namespace corvane::paths {

namespace fs = std::filesystem;

namespace {

// The folder whose descendants the tree starts from: the root of the drive holding
// the folder, else the file system's root.
fs::path RootOf(const fs::path& folder, const DriveMap& drives) {
  // The drive is found by text, by the longest root holding the folder; its root is then checked
  // again as a real path.
  if (const auto drive = drives.DriveOf(FromFsPath(folder))) {
    std::error_code error;
    // The root is made canonical so that it compares with the canonical folder in the same form;
    // on an error the file system's root is used.
    fs::path root = fs::weakly_canonical(ToFsPath(drive->root), error);
    if (!error) {
      const fs::path relative = folder.lexically_relative(root);
      // A relative path starting with ".." means that the folder lies outside the canonical root,
      // and an empty one means that the two cannot be related; both fall back. The root itself
      // gives ".", so the root is kept.
      if (!relative.empty() && *relative.begin() != "..") return root;
    }
  }
  return folder.root_path();
}

}  // namespace

std::vector<FolderTreeEntry> FolderTreeRows(const std::string& root,
                                            const std::vector<std::string>& parts,
                                            const std::vector<std::string>& subfolders,
                                            const JoinFolder& join) {
  std::vector<FolderTreeEntry> entries;
  entries.reserve(1 + parts.size() + subfolders.size());
  std::string at = root;
  // The root row shows its whole path, at level 0.
  entries.push_back({at, at, 0, true});
  for (const std::string& part : parts) {
    at = join(at, part);
    // Each ancestor's level is its index. Root "/" with parts "games" and "ut" gives "/" at level
    // 0, "games" at level 1 and "ut" at level 2.
    entries.push_back({at, part, static_cast<int>(entries.size()), true});
  }
  // Every sub-folder sits one level below the folder itself, whose level is entries.size() - 1.
  const int level = static_cast<int>(entries.size());
  for (const std::string& name : subfolders)
    entries.push_back({join(at, name), name, level, false});
  return entries;
}

std::vector<FolderTreeEntry> FolderTree(const std::string& canonicalFolder,
                                        const std::vector<std::string>& subfolders,
                                        const DriveMap& drives) {
  const fs::path folder = ToFsPath(canonicalFolder);
  const fs::path root = RootOf(folder, drives);
  std::vector<std::string> parts;
  for (const fs::path& part : folder.lexically_relative(root)) {
    // When the folder is the root itself, the relative path is ".", and it is skipped so that the
    // root row is the folder.
    if (part.empty() || part == ".") continue;
    parts.push_back(FromFsPath(part));
  }
  // Every sub-folder joins the same folder: it is converted once, not once a row.
  return FolderTreeRows(FromFsPath(root), parts, subfolders,
                        [lastAt = std::string(), lastPath = fs::path()](
                            const std::string& at, const std::string& name) mutable {
                          // lastPath is empty only on the first call, so that call always
                          // converts, even when at is empty.
                          if (at != lastAt || lastPath.empty()) {
                            lastAt = at;
                            lastPath = ToFsPath(at);
                          }
                          return FromFsPath(lastPath / ToFsPath(name));
                        });
}

std::size_t FolderRow(const std::vector<FolderTreeEntry>& tree) {
  std::size_t row = 0;
  while (row + 1 < tree.size() && tree[row + 1].open) ++row;
  return row;
}

}  // namespace corvane::paths
