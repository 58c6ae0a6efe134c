// SPDX-License-Identifier: MIT
#include "views/file_list_view.h"

#include "controls/failure.h"

namespace corvane::views {

void FileListView::Start() {
  path_ = folders_.CurrentFolder();
  try {
    // path_ is set even when the listing fails, so a later setPattern lists this folder again.
    Show(folders_.List(path_, pattern_));
  } catch (const Failure&) {
    // Empty until the program opens a folder.
  }
}

void FileListView::setPath(const std::string& path) {
  std::string native = folders_.NativeFolder(path);
  // The folder is listed before path_ is assigned, so a List that throws leaves the old folder and
  // its rows in place.
  Show(folders_.List(native, pattern_));
  path_ = std::move(native);
}

void FileListView::setPattern(const std::string& pattern) {
  // With no folder set yet, only the pattern is stored, to be used by the next listing.
  if (!path_.empty()) Show(folders_.List(path_, pattern));
  pattern_ = pattern;
}

void FileListView::Show(std::shared_ptr<const listing::Listing> listing) {
  // AboutToReset and DoneReset bracket the swap of the listing and its row count.
  AboutToReset();
  listing_ = std::move(listing);
  rows_.Reset(listing_->count());
  DoneReset();
}

}  // namespace corvane::views
