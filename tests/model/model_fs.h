// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/folder_source.h"

namespace corvane::model {

// Folders and the names of their files, with Windows-style paths: "C:\" is the root
// of drive C, "C:\Games\UT" a folder. Counts how often folders are read. It answers
// the list views as the system does the program's.
class ModelFs : public views::FolderSource {
 public:
  // Creates the folder and its ancestors.
  void AddFolder(const std::string& path);
  // Creates the folder when missing and adds files to it.
  void AddFiles(const std::string& folder, const std::vector<std::string>& names);
  void RemoveFolder(const std::string& path);
  bool HasFolder(const std::string& path) const;
  // The files of a folder in no particular order; throws Failure when it is missing.
  const std::vector<std::string>& Files(const std::string& path) const;

  // "C:\x\", "c:\x" and a drive text "c: [label]" as the folder list reads them.
  static std::string Normalize(const std::string& path);

  // Where the model's process stands, so where its lists start.
  std::string currentFolder = "C:\\";

  // What the list views ask. A missing folder is "Path not found".
  std::string CurrentFolder() const override { return Normalize(currentFolder); }
  std::string NativeFolder(const std::string& path) const override { return Normalize(path); }
  std::string CanonicalFolder(const std::string& nativeFolder) const override;
  std::shared_ptr<const listing::Listing> List(const std::string& nativeFolder,
                                               const std::string& pattern) const override;
  std::vector<paths::FolderTreeEntry> Rows(const std::string& canonicalFolder) const override;

  mutable int reads = 0;

 private:
  std::map<std::string, std::vector<std::string>> folders_;
};

}  // namespace corvane::model
