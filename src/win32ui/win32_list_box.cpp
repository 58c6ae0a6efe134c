// SPDX-License-Identifier: MIT
#include "win32ui/win32_list_box.h"

namespace corvane::win32ui {

Win32ListBox::Win32ListBox(TopWindow& window, const ControlDesign& design, int id)
    : VirtualList(window, design, id, true) {
  // With the observer set, the view's resets, appends and removals reach the VirtualList handlers
  // below.
  list_.setObserver(this);
}

}  // namespace corvane::win32ui
