// SPDX-License-Identifier: MIT
#include "model/model_controls.h"

#include <algorithm>

#include "controls/failure.h"
#include "platform/natural_order.h"
#include "platform/pattern.h"

namespace corvane::model {

ModelFolderList::ModelFolderList(const ModelFs& fs, const std::string& start)
    : fs_(fs), path_(ModelFs::Normalize(start)) {}

void ModelFolderList::setPath(const std::string& path) {
  const std::string folder = ModelFs::Normalize(path);
  if (!fs_.HasFolder(folder)) throw Failure("Path not found");
  if (folder == path_) return;
  path_ = folder;
  ++changes;
  Raise(Change);
}

void ModelFolderList::Open(const std::string& name) {
  if (name == "..") {
    const auto slash = path_.find_last_of('\\');
    setPath(path_.substr(0, std::max<std::size_t>(slash, 3)));
  } else {
    setPath(path_.back() == '\\' ? path_ + name : path_ + "\\" + name);
  }
}

void ModelFileList::setPath(const std::string& path) {
  Refresh(path, pattern_);
}

void ModelFileList::setPattern(const std::string& pattern) {
  if (path_.empty()) {
    pattern_ = pattern;
    return;
  }
  Refresh(path_, pattern);
}

void ModelFileList::Refresh(const std::string& path, const std::string& pattern) {
  const std::vector<std::string>& files = fs_.Files(path);  // throws: nothing changes
  const platform::Pattern matcher(pattern);
  std::vector<std::string> entries;
  for (const std::string& name : files) {
    if (matcher.Matches(name)) entries.push_back(name);
  }
  std::sort(entries.begin(), entries.end(), platform::NaturalLess);
  path_ = ModelFs::Normalize(path);
  pattern_ = pattern;
  entries_ = std::move(entries);
  Resize(entries_.size());
  current_ = -1;
  ++refreshes;
}

void ModelListBox::AddItem(const std::string& text) {
  entries_.push_back(text);
  selected_.push_back(false);
}

void ModelListBox::RemoveItem(int index) {
  entries_.erase(entries_.begin() + index);
  selected_.erase(selected_.begin() + index);
}

void ModelListBox::RemoveItems(const std::vector<int>& ascending) {
  std::size_t kept = 0;
  std::size_t next = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (next < ascending.size() && static_cast<std::size_t>(ascending[next]) == i) {
      ++next;
      continue;
    }
    if (kept != i) {
      entries_[kept] = std::move(entries_[i]);
      selected_[kept] = selected_[i];
    }
    ++kept;
  }
  entries_.resize(kept);
  selected_.resize(kept);
}

void ModelListBox::Clear() {
  entries_.clear();
  selected_.clear();
}

}  // namespace corvane::model
