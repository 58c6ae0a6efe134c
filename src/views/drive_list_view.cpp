// SPDX-License-Identifier: MIT
#include "views/drive_list_view.h"

#include "paths/native_path.h"

namespace corvane::views {

DriveListView::DriveListView(const paths::DriveMap& drives, const EntryText& text)
    : DriveListView(drives, paths::CurrentFolder(), text) {}

DriveListView::DriveListView(const paths::DriveMap& drives, const std::string& currentFolder,
                             const EntryText& text)
    : drives_(drives.drives()) {
  // texts_ is filled in the same order as drives_, so a single row index reaches both.
  texts_.reserve(drives_.size());
  for (const paths::Drive& drive : drives_) texts_.push_back(text(drive));
  const auto start = drives.StartDrive(currentFolder);
  if (!start) return;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    // Matches by drive letter, and the first matching row becomes the shown one; without a start
    // drive or a match, shown_ stays -1.
    if (drives_[i].letter == start->letter) {
      shown_ = static_cast<int>(i);
      break;
    }
  }
}

bool DriveListView::Pick(int row) {
  // A row outside 0 to count()-1, or the row already shown, returns false and leaves shown_
  // unchanged.
  if (row < 0 || row >= count() || row == shown_) return false;
  shown_ = row;
  return true;
}

}  // namespace corvane::views
