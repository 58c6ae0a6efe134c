// SPDX-License-Identifier: MIT
#include "model/model_fs.h"

#include <algorithm>
#include <cctype>

#include "controls/failure.h"
#include "listing/natural_order.h"
#include "paths/folder_tree.h"

namespace corvane::model {

// Turns a drive text or path into key form. "d: [/data]" and "d:" become "D:\", and "C:\Games\"
// becomes "C:\Games". A root keeps its single backslash.
std::string ModelFs::Normalize(const std::string& path) {
  std::string p = path;
  // A drive text: letter, colon, blank, then anything: the root of that drive.
  if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p[2] == ' ')) p = p.substr(0, 2) + "\\";
  // Only the drive letter is upper-cased; the rest of the path keeps its case.
  if (!p.empty() && std::isalpha(static_cast<unsigned char>(p[0])) && p.size() >= 2 &&
      p[1] == ':') {
    p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  }
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  return p;
}

// Registers the folder and, recursively, each parent. C:\Games\UT adds C:\Games, then C:\; a slash
// at index 2 is widened to keep the root's backslash. try_emplace leaves the files of an existing
// folder in place.
void ModelFs::AddFolder(const std::string& path) {
  const std::string p = Normalize(path);
  folders_.try_emplace(p);
  const auto slash = p.find_last_of('\\');
  if (p.size() > 3 && slash != std::string::npos) AddFolder(p.substr(0, slash < 3 ? 3 : slash));
}

void ModelFs::AddFiles(const std::string& folder, const std::vector<std::string>& names) {
  AddFolder(folder);
  auto& files = folders_[Normalize(folder)];
  // Names are appended in the given order, duplicates included; sorting is left to the listing
  // snapshot.
  files.insert(files.end(), names.begin(), names.end());
}

void ModelFs::RemoveFolder(const std::string& path) {
  // Erases only that key and leaves its sub-folders registered, which is why tests remove
  // C:\UnrealTournament before C:\.
  folders_.erase(Normalize(path));
}

bool ModelFs::HasFolder(const std::string& path) const {
  return folders_.count(Normalize(path)) != 0;
}

const std::vector<std::string>& ModelFs::Files(const std::string& path) const {
  const auto it = folders_.find(Normalize(path));
  // A missing folder throws before reads is counted, so reads counts only successful reads.
  if (it == folders_.end()) throw Failure("Path not found");
  ++reads;
  return it->second;
}

std::string ModelFs::CanonicalFolder(const std::string& nativeFolder) const {
  const std::string folder = Normalize(nativeFolder);
  if (!HasFolder(folder)) throw Failure("Path not found");
  return folder;
}

// The snapshot sorts the names as the system's lister does.
std::shared_ptr<const listing::Listing> ModelFs::List(const std::string& nativeFolder,
                                                      const std::string& pattern) const {
  // A missing folder fails here with "Path not found" through Files.
  auto folder = std::make_shared<const listing::FolderSnapshot>(Files(nativeFolder));
  return std::make_shared<const listing::Listing>(std::move(folder), pattern);
}

// Windows-style rows: "C:\", "C:\Games", "C:\Games\UT" open, then the folder's
// sub-folders as the system sorts them, laid out as the system's folder list is.
std::vector<paths::FolderTreeEntry> ModelFs::Rows(const std::string& canonicalFolder) const {
  const std::string folder = Normalize(canonicalFolder);
  if (!HasFolder(folder)) throw Failure("Path not found");
  // Splits what follows the root into names: C:\Games\UT gives Games and UT, while a root gives
  // none.
  std::vector<std::string> parts;
  std::size_t at = 3;
  while (at < folder.size()) {
    const std::size_t end = std::min(folder.find('\\', at), folder.size());
    parts.push_back(folder.substr(at, end - at));
    at = end + 1;
  }

  // A root already ends in a backslash. Other folders get one so that C:\Games does not match
  // C:\GamesOld.
  const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
  std::vector<std::string> names;
  // The keys are ordered, so every path under prefix sits in one run starting at lower_bound, and
  // the loop stops at the first key outside it.
  for (auto it = folders_.lower_bound(prefix); it != folders_.end(); ++it) {
    const std::string& path = it->first;
    if (path.compare(0, prefix.size(), prefix) != 0) break;
    // Keeps direct children only: a further backslash marks a deeper folder.
    if (path.size() > prefix.size() && path.find('\\', prefix.size()) == std::string::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  std::sort(names.begin(), names.end(), listing::NaturalLess);
  return paths::FolderTreeRows(folder.substr(0, 3), parts, names,
                               [](const std::string& in, const std::string& name) {
                                 return in.back() == '\\' ? in + name : in + "\\" + name;
                               });
}

}  // namespace corvane::model
