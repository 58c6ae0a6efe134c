// SPDX-License-Identifier: MIT
#include "model/model_fs.h"

#include <cctype>

#include "controls/failure.h"

namespace corvane::model {

std::string ModelFs::Normalize(const std::string& path) {
  std::string p = path;
  // A drive text: letter, colon, blank, then anything: the root of that drive.
  if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p[2] == ' ')) p = p.substr(0, 2) + "\\";
  if (!p.empty() && std::isalpha(static_cast<unsigned char>(p[0])) && p.size() >= 2 &&
      p[1] == ':') {
    p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  }
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  return p;
}

void ModelFs::AddFolder(const std::string& path) {
  const std::string p = Normalize(path);
  folders_.try_emplace(p);
  const auto slash = p.find_last_of('\\');
  if (p.size() > 3 && slash != std::string::npos) AddFolder(p.substr(0, slash < 3 ? 3 : slash));
}

void ModelFs::AddFiles(const std::string& folder, const std::vector<std::string>& names) {
  AddFolder(folder);
  auto& files = folders_[Normalize(folder)];
  files.insert(files.end(), names.begin(), names.end());
}

void ModelFs::RemoveFolder(const std::string& path) {
  folders_.erase(Normalize(path));
}

bool ModelFs::HasFolder(const std::string& path) const {
  return folders_.count(Normalize(path)) != 0;
}

const std::vector<std::string>& ModelFs::Files(const std::string& path) const {
  const auto it = folders_.find(Normalize(path));
  if (it == folders_.end()) throw Failure("Path not found");
  ++reads;
  return it->second;
}

}  // namespace corvane::model
