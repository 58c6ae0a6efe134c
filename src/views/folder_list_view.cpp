// SPDX-License-Identifier: MIT
#include "views/folder_list_view.h"

#include "controls/failure.h"

namespace corvane::views {

// Open throws Failure before it changes anything, so swallowing it here leaves path_ empty and
// folderRow_ and caretRow_ at -1.
void FolderListView::Start() {
  try {
    Open(folders_.CurrentFolder());
  } catch (const Failure&) {
    // Empty until the program opens a folder.
  }
}

bool FolderListView::Open(const std::string& path) {
  // Every step that can throw (mapping, resolving, reading the rows) runs before the observer
  // hears anything, so a failure leaves rows_, the rows' positions and path_ untouched.
  const std::string canonical = folders_.CanonicalFolder(folders_.NativeFolder(path));
  std::vector<paths::FolderTreeEntry> rows = folders_.Rows(canonical);
  if (observer_) observer_->RowsAboutToBeReset();
  rows_ = std::move(rows);
  // An empty tree gives -1; otherwise the folder's own row, where the caret is put back on every
  // open.
  folderRow_ = rows_.empty() ? -1 : static_cast<int>(paths::FolderRow(rows_));
  caretRow_ = folderRow_;
  // The comparison is between canonical names, so two spellings of one folder do not count as a
  // change.
  const bool changed = canonical != path_;
  path_ = canonical;
  if (observer_) observer_->RowsReset();
  return changed;
}

void FolderListView::setCaretRow(int row) {
  caretRow_ = row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? row : -1;
}

FolderListView::UserOpen FolderListView::OpenRow(int row) {
  // A row outside the list reports Same, so the caller neither beeps nor raises Change.
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return UserOpen::Same;
  // The path is copied because Open replaces rows_, and a reference into it would dangle.
  const std::string target = rows_[static_cast<std::size_t>(row)].path;
  try {
    return Open(target) ? UserOpen::Changed : UserOpen::Same;
  } catch (const Failure&) {
    return UserOpen::Refused;
  }
}

}  // namespace corvane::views
