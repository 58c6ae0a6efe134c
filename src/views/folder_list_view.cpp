// SPDX-License-Identifier: MIT
#include "views/folder_list_view.h"

#include "controls/failure.h"

namespace corvane::views {

void FolderListView::Start(const std::string& path) {
  try {
    Open(path);
  } catch (const Failure&) {
    // Empty until the program opens a folder.
  }
}

bool FolderListView::Open(const std::string& path) {
  const std::string canonical = folders_.CanonicalFolder(folders_.NativeFolder(path));
  std::vector<paths::FolderTreeEntry> rows = folders_.Rows(canonical);
  if (observer_) observer_->RowsAboutToBeReset();
  rows_ = std::move(rows);
  current_ = rows_.empty() ? -1 : static_cast<int>(paths::CurrentRow(rows_));
  const bool changed = canonical != path_;
  path_ = canonical;
  if (observer_) observer_->RowsReset();
  return changed;
}

FolderListView::UserOpen FolderListView::OpenRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return UserOpen::Same;
  const std::string target = rows_[static_cast<std::size_t>(row)].path;
  try {
    return Open(target) ? UserOpen::Changed : UserOpen::Same;
  } catch (const Failure&) {
    return UserOpen::Refused;
  }
}

}  // namespace corvane::views
