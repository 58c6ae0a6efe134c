// SPDX-License-Identifier: MIT
#include "win32ui/win32_drive_list.h"

#include "platform/native_path.h"
#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

Win32DriveList::Win32DriveList(TopWindow& window, const ControlDesign& design, int id,
                               const platform::DriveMap& drives)
    : ChildControl(window, design), drives_(drives.drives()) {
  set_hwnd(window.CreateChild(*this, L"COMBOBOX",
                              CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                              0, L"", id));
  for (const platform::Drive& drive : drives_) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(drive.text()).c_str()));
  }
  if (!drives_.empty()) {
    shown_ = 0;
    const auto start = drives.StartDrive(platform::CurrentFolder());
    for (std::size_t i = 0; i < drives_.size(); ++i) {
      if (start && drives_[i].letter == start->letter) shown_ = static_cast<int>(i);
    }
    SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(shown_), 0);
  }
  // The design's height is the closed box; the list drops below it.
  const RECT rect = ControlRect(design, window.dpi());
  SetWindowPos(hwnd(), nullptr, 0, 0, rect.right - rect.left, (rect.bottom - rect.top) * 8,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Win32DriveList::Drive() const {
  if (shown_ < 0) return {};
  return drives_[static_cast<std::size_t>(shown_)].text();
}

// A pick by the user, mouse or keyboard; only a pick of another drive is a Change.
void Win32DriveList::OnCommand(WORD code) {
  if (code != CBN_SELCHANGE) return;
  const int index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
  if (index == shown_ || index < 0) return;
  shown_ = index;
  RaiseFromWin32(Change);
}

void Win32DriveList::OnMeasureItem(MEASUREITEMSTRUCT& item) {
  // The closed box is as tall as the design says: its field is that less the frame.
  const RECT rect = ControlRect(design(), window().dpi());
  const int fieldHeight = rect.bottom - rect.top - 2 * GetSystemMetrics(SM_CYEDGE) - 2;
  item.itemHeight = static_cast<UINT>(std::max(fieldHeight, 8));
}

void Win32DriveList::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const COLORREF text = PaintRow(item);
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= drives_.size()) return;
  RECT label = item.rcItem;
  label.left += 2;
  DrawRowText(item, label, text, drives_[item.itemID].text());
}

HBRUSH Win32DriveList::OnColor(HDC dc) {
  return LookColours(dc);
}

}  // namespace corvane::win32ui
