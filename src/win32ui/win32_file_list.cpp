// SPDX-License-Identifier: MIT
#include "win32ui/win32_file_list.h"

#include "listing/lister.h"
#include "win32ui/busy_cursor.h"
#include "win32ui/events.h"

namespace corvane::win32ui {

// Every look except SingleFileList gets extended selection.
Win32FileList::Win32FileList(TopWindow& window, const ControlDesign& design, int id,
                             listing::Lister& lister, const paths::DriveMap& drives)
    : VirtualList(window, design, id, design.look != Look::SingleFileList),
      folders_(lister, drives) {
  // The observer is set before Start, so a reset raised while the first folder is read reaches
  // this list.
  list_.setObserver(this);
  // The busy cursor shows while the first folder is read and goes when busy leaves scope.
  BusyCursor busy;
  list_.Start();
}

void Win32FileList::setPath(const std::string& path) {
  BusyCursor busy;
  list_.setPath(path);
}

void Win32FileList::setPattern(const std::string& pattern) {
  BusyCursor busy;
  list_.setPattern(pattern);
}

void Win32FileList::Activated() {
  // Both a double-click and Enter on the current row reach the program as DblClick.
  RaiseFromWin32(DblClick);
}

}  // namespace corvane::win32ui
