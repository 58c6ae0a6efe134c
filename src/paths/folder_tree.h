// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paths/drive_map.h"

namespace corvane::paths {

// A row of a folder list.
struct FolderTreeEntry {
  std::string path;   // native
  std::string name;   // what the row shows: the root's whole path, else the last part
  int level = 0;      // depth below the root, for indenting
  bool open = false;  // an ancestor or the folder itself

  bool operator==(const FolderTreeEntry&) const = default;
};

// Names a folder inside another, as paths are written where the folder list stands.
using JoinFolder = std::function<std::string(const std::string& folder, const std::string& name)>;

// The layout of a folder list: the root (its whole path as its name), each folder
// from the root down along the parts given, all open, the last being the folder
// itself; then its subfolders in the order given, one level deeper.
std::vector<FolderTreeEntry> FolderTreeRows(const std::string& root,
                                            const std::vector<std::string>& parts,
                                            const std::vector<std::string>& subfolders,
                                            const JoinFolder& join);

// The rows a folder list shows for a canonical folder: the root of the drive that
// holds it (else the file system's root), each folder down to it, the folder
// itself, then its subfolders in the order given, one level deeper.
std::vector<FolderTreeEntry> FolderTree(const std::string& canonicalFolder,
                                        const std::vector<std::string>& subfolders,
                                        const DriveMap& drives);

// The row of the folder itself: the last open one.
std::size_t FolderRow(const std::vector<FolderTreeEntry>& tree);

}  // namespace corvane::paths
