// SPDX-License-Identifier: MIT
#include "win32ui/win32_file_list.h"

#include "controls/failure.h"
#include "platform/native_path.h"
#include "win32ui/busy_cursor.h"
#include "win32ui/events.h"

namespace corvane::win32ui {

Win32FileList::Win32FileList(TopWindow& window, const ControlDesign& design, int id,
                             platform::Lister& lister, const platform::DriveMap& drives)
    : VirtualList(window, design, id, design.look != Look::SingleFileList),
      lister_(lister),
      drives_(drives) {
  path_ = platform::CurrentFolder();
  try {
    ShowListing(path_, pattern_);
  } catch (const Failure&) {
    // An unreadable current folder leaves the list empty until the program opens one.
  }
}

std::string_view Win32FileList::List(int index) const {
  if (index < 0 || index >= listing_->count()) return {};
  return listing_->name(index);
}

void Win32FileList::setPath(const std::string& path) {
  const std::string native = drives_.NativeFolder(path);
  ShowListing(native, pattern_);
  path_ = native;
}

void Win32FileList::setPattern(const std::string& pattern) {
  ShowListing(path_, pattern);
  pattern_ = pattern;
}

std::string Win32FileList::FileName() const {
  return std::string(List(CurrentRow()));
}

void Win32FileList::Activated() {
  RaiseFromWin32(DblClick);
}

// Lists before anything changes, so a failure leaves the entries as they were.
void Win32FileList::ShowListing(const std::string& folder, const std::string& pattern) {
  BusyCursor busy;
  std::shared_ptr<const platform::Listing> listing = lister_.List(folder, pattern);
  listing_ = std::move(listing);
  ResetRows(listing_->count());
}

}  // namespace corvane::win32ui
