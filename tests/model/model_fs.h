// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

namespace corvane::model {

// Folders and the names of their files, with Windows-style paths: "C:\" is the root
// of drive C, "C:\Games\UT" a folder. Counts how often folders are read.
class ModelFs {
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

  mutable int reads = 0;

 private:
  std::map<std::string, std::vector<std::string>> folders_;
};

}  // namespace corvane::model
