// SPDX-License-Identifier: MIT
#include "win32ui/win32_drive_list.h"

#include "controls/failure.h"
#include "platform/win32/wide_text.h"
#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

namespace {

// A drive's entry as the system's own drive lists show it: its letter, then its
// volume label, or its root where it has none ("c: [SYSTEM]", "d: [D:\]"). Network
// drives keep their root: asking a share that went away for its label takes seconds.
std::string EntryText(const paths::Drive& drive) {
  // The system is asked about the root. One that is not UTF-8 names no drive the
  // system has: it shows without a label, as a drive whose label cannot be read does.
  std::wstring root;
  try {
    root = platform::win32::Widen(drive.root);
  } catch (const Failure&) {
    return drive.text();
  }
  std::wstring label;
  if (GetDriveTypeW(root.c_str()) != DRIVE_REMOTE) {
    // An empty card reader or optical drive answers at once, without the system's
    // "insert a disk" box.
    DWORD previous = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    wchar_t name[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                              0)) {
      label = name;
    }
    SetThreadErrorMode(previous, nullptr);
  }
  if (label.empty()) return drive.text();
  return std::string(1, drive.letter) + ": [" + Utf8(label) + "]";
}

}  // namespace

Win32DriveList::Win32DriveList(TopWindow& window, const ControlDesign& design, int id,
                               const paths::DriveMap& drives)
    : ChildControl(window, design), view_(drives, &EntryText) {
  set_hwnd(window.CreateChild(*this, L"COMBOBOX",
                              CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                              0, L"", id));
  for (int row = 0; row < view_.count(); ++row) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(view_.text(row)).c_str()));
  }
  SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(view_.shown()), 0);
  FitDroppedList();
  FitField();
}

// The design's height is the closed box; the list drops below it.
void Win32DriveList::FitDroppedList() {
  const RECT rect = ControlRect(design(), window().dpi());
  SetWindowPos(hwnd(), nullptr, 0, 0, rect.right - rect.left, (rect.bottom - rect.top) * 8,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The closed box is as tall as the design says: its field is that less the box's
// own frame, which the box decides (measured, since it differs between systems and
// DPIs).
void Win32DriveList::FitField() {
  const RECT design = ControlRect(this->design(), window().dpi());
  const int wanted = design.bottom - design.top;
  // The box adds its frame, and may adjust the height it is given: a few rounds,
  // moving what it is told by what the box is off.
  auto told = static_cast<int>(SendMessageW(hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  for (int round = 0; round < 4; ++round) {
    RECT shown;
    GetWindowRect(hwnd(), &shown);
    const int off = wanted - (shown.bottom - shown.top);
    if (off == 0 || told + off < 8) return;
    told += off;
    SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), told);
    SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, told);
  }
}

void Win32DriveList::OnRelayout(UINT) {
  FitDroppedList();
  FitField();
}

std::string Win32DriveList::Drive() const {
  return view_.Drive();
}

// A pick by the user, mouse or keyboard.
void Win32DriveList::OnCommand(WORD code) {
  if (code != CBN_SELCHANGE) return;
  if (view_.Pick(static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0)))) {
    RaiseFromWin32(Change);
  }
}

void Win32DriveList::OnMeasureItem(MEASUREITEMSTRUCT& item) {
  // A first guess, made before the box exists; FitField makes it exact.
  const RECT rect = ControlRect(design(), window().dpi());
  item.itemHeight = static_cast<UINT>(
      std::max(static_cast<int>(rect.bottom - rect.top - 2 * GetSystemMetrics(SM_CYEDGE) - 2), 8));
}

void Win32DriveList::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const COLORREF text = PaintRow(item);
  if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= view_.count()) {
    return;
  }
  RECT label = item.rcItem;
  label.left += 2;
  DrawRowText(item, label, text, view_.text(static_cast<int>(item.itemID)));
}

HBRUSH Win32DriveList::OnColor(HDC dc) {
  return LookColours(dc);
}

}  // namespace corvane::win32ui
