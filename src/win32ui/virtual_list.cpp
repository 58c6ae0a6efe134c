// SPDX-License-Identifier: MIT
#include "win32ui/virtual_list.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "win32ui/layout.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

namespace {

constexpr UINT kSyncCount = WM_APP + 1;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareStringOrdinal(Wide(text.substr(0, prefix.size())).c_str(), -1, Wide(prefix).c_str(),
                              -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

VirtualList::VirtualList(TopWindow& window, const ControlDesign& design, int id,
                         bool extendedSelection)
    : ChildControl(window, design) {
  DWORD style = LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
  if (!extendedSelection) style |= LVS_SINGLESEL;
  set_hwnd(window.CreateChild(*this, WC_LISTVIEWW, style, WS_EX_CLIENTEDGE, L"", id));
  ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 100;
  ListView_InsertColumn(hwnd(), 0, &column);
  FitColumn();
  const Colours colours = ColoursOf(design.look);
  if (colours.background) {
    ListView_SetBkColor(hwnd(), ColorOf(*colours.background));
    ListView_SetTextBkColor(hwnd(), ColorOf(*colours.background));
  }
  if (colours.text) ListView_SetTextColor(hwnd(), ColorOf(*colours.text));
  SetWindowSubclass(hwnd(), &VirtualList::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

void VirtualList::FitColumn() {
  RECT client;
  GetClientRect(hwnd(), &client);
  // The vertical scroll bar may come and go; the column leaves room for it.
  const int width =
      client.right - client.left -
      ((GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL) ? 0 : GetSystemMetrics(SM_CXVSCROLL));
  ListView_SetColumnWidth(hwnd(), 0, std::max(width, 16));
}

void VirtualList::OnRelayout(UINT) {
  FitColumn();
}

int VirtualList::ViewCount() const {
  return ListView_GetItemCount(hwnd());
}

// The view's own record of the selection is forgotten at once. Deselecting every row
// instead asks the view to drop its selected runs one at a time, which some list views
// do in time that grows with the square of the runs: seconds for a scattered selection
// of 100,000 rows.
void VirtualList::ForgetViewState() {
  restoring_ = true;
  ListView_DeleteAllItems(hwnd());
  restoring_ = false;
}

void VirtualList::ForgetViewSelection() {
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED);
  rowState().MarkAll(false);
}

void VirtualList::ScrollToTop(int row) {
  if (row <= 0 || ViewCount() == 0) return;
  RECT first;
  if (!ListView_GetItemRect(hwnd(), 0, &first, LVIR_BOUNDS)) return;
  const int height = first.bottom - first.top;
  if (height > 0) ListView_Scroll(hwnd(), 0, row * height);
}

void VirtualList::ResetRows() {
  const int count = RowCount();
  ForgetViewState();
  syncPending_ = false;
  ListView_SetItemCountEx(hwnd(), count, 0);
  if (count > 0) ListView_EnsureVisible(hwnd(), 0, FALSE);
  FitColumn();
}

void VirtualList::AppendRows() {
  if (!syncPending_) {
    syncPending_ = true;
    PostMessageW(hwnd(), kSyncCount, 0, 0);
  }
}

void VirtualList::SyncCount() {
  syncPending_ = false;
  if (ViewCount() == RowCount()) return;
  ListView_SetItemCountEx(hwnd(), RowCount(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  FitColumn();
}

// The rows that stay keep their selection, the current row and, where it can, the
// first row shown. The list view starts again from nothing and is told only the rows
// that stay selected.
void VirtualList::KeepRows(const std::vector<int>& removedAscending) {
  const views::RowState& rows = rowState();
  const int top = ListView_GetTopIndex(hwnd());
  int removedAbove = 0;
  while (removedAbove < static_cast<int>(removedAscending.size()) &&
         removedAscending[static_cast<std::size_t>(removedAbove)] < top) {
    ++removedAbove;
  }
  ForgetViewState();
  restoring_ = true;
  syncPending_ = false;
  ListView_SetItemCountEx(hwnd(), rows.count(), LVSICF_NOSCROLL);
  ScrollToTop(top - removedAbove);
  for (int row = 0; row < rows.count(); ++row) {
    if (rows.selected(row)) ListView_SetItemState(hwnd(), row, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (rows.current() >= 0) {
    ListView_SetItemState(hwnd(), rows.current(), LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_SetSelectionMark(hwnd(), rows.current());
  }
  restoring_ = false;
  FitColumn();
}

void VirtualList::Unpainted(const std::function<void()>& change) {
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  change();
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool VirtualList::SelectAll() {
  if (!extended()) return false;
  SyncCount();
  Unpainted([this] { ListView_SetItemState(hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED); });
  rowState().MarkAll(true);
  return true;
}

bool VirtualList::extended() const {
  return (GetWindowLongW(hwnd(), GWL_STYLE) & LVS_SINGLESEL) == 0;
}

// The row at a height of the client area; above or below the rows shown, the one
// just past them, so that a sweep dragged out of the view scrolls on.
int VirtualList::RowAt(int y) const {
  const int rows = ViewCount();
  if (rows == 0) return -1;
  const int top = ListView_GetTopIndex(hwnd());
  RECT first;
  if (!ListView_GetItemRect(hwnd(), top, &first, LVIR_BOUNDS)) return -1;
  const int height = std::max(1, static_cast<int>(first.bottom - first.top));
  const int offset = y - first.top;
  const int row = top + (offset < 0 ? -1 : offset / height);
  return std::clamp(row, 0, rows - 1);
}

void VirtualList::SetViewRow(int row, bool value) {
  ListView_SetItemState(hwnd(), row, value ? LVIS_SELECTED : 0, LVIS_SELECTED);
  rowState().Mark(row, row, value);
}

void VirtualList::BeginSweep(int row, WPARAM keys) {
  const bool ctrl = (keys & MK_CONTROL) != 0;
  const bool shift = (keys & MK_SHIFT) != 0;
  Sweep sweep;
  const int mark = ListView_GetSelectionMark(hwnd());
  sweep.anchor = shift && mark >= 0 && mark < ViewCount() ? mark : row;
  // Ctrl keeps the selection and adds to it; a Ctrl press on a selected row takes
  // the swept rows out instead, as a Ctrl+click takes one out.
  sweep.value = !(ctrl && !shift && rowState().selected(row));
  restoring_ = true;
  if (ctrl) {
    sweep.before = rowState().marks();
  } else {
    sweep.before.assign(static_cast<std::size_t>(rowState().count()), false);
    Unpainted([this] { ForgetViewSelection(); });
  }
  sweep.from = sweep.to = sweep.anchor;
  SetViewRow(sweep.anchor, sweep.value);
  restoring_ = false;
  sweep_ = std::move(sweep);
  if (!shift) ListView_SetSelectionMark(hwnd(), sweep_->anchor);
  ExtendSweepTo(row);
}

void VirtualList::ExtendSweep(int y) {
  if (!sweep_) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  const int row = RowAt(y);
  if (row < 0) return;
  ExtendSweepTo(row);
  if (y < client.top || y >= client.bottom) ListView_EnsureVisible(hwnd(), row, FALSE);
}

void VirtualList::ExtendSweepTo(int row) {
  Sweep& sweep = *sweep_;
  const int from = std::min(sweep.anchor, row);
  const int to = std::max(sweep.anchor, row);
  restoring_ = true;
  // Rows that left the swept range get back what they had; rows that came in take
  // the sweep's value.
  for (int r = sweep.from; r <= sweep.to; ++r) {
    if (r < from || r > to) SetViewRow(r, sweep.before[static_cast<std::size_t>(r)]);
  }
  for (int r = from; r <= to; ++r) {
    if (r < sweep.from || r > sweep.to) SetViewRow(r, sweep.value);
  }
  ListView_SetItemState(hwnd(), row, LVIS_FOCUSED, LVIS_FOCUSED);
  rowState().setCurrent(row);
  restoring_ = false;
  sweep.from = from;
  sweep.to = to;
}

void VirtualList::SelectCurrent() {
  const int row = rowState().current();
  if (row < 0) return;
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED);
  ListView_SetItemState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(hwnd(), row);
  ListView_EnsureVisible(hwnd(), row, FALSE);
}

bool VirtualList::ActivateCurrent() {
  if (rowState().current() < 0) return false;
  Activated();
  return true;
}

int VirtualList::FindRow(const LVFINDINFOW& find, int start) const {
  if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz) return -1;
  const std::string wanted = Utf8(find.psz);
  const int rows = RowCount();
  if (rows == 0) return -1;
  start = std::clamp(start, 0, rows - 1);
  for (int i = 0; i < rows; ++i) {
    const int row = (start + i) % rows;
    if (!(find.flags & LVFI_WRAP) && row < start) break;
    if (StartsWithIgnoringCase(RowText(row), wanted)) return row;
  }
  return -1;
}

bool VirtualList::OnNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
      if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string_view text =
            item.iItem >= 0 && item.iItem < RowCount() ? RowText(item.iItem) : std::string_view();
        int length = text.empty() ? 0
                                  : MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                        static_cast<int>(text.size()), item.pszText,
                                                        item.cchTextMax - 1);
        if (length == 0 && !text.empty()) {
          // Longer than the view's buffer: as much as fits.
          const std::wstring wide = Wide(text);
          length = std::min(static_cast<int>(wide.size()), item.cchTextMax - 1);
          wide.copy(item.pszText, static_cast<std::size_t>(length));
        }
        item.pszText[length] = L'\0';
      }
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
      if (restoring_ || !(change.uChanged & LVIF_STATE)) return true;
      const UINT flipped = change.uOldState ^ change.uNewState;
      if ((flipped & LVIS_FOCUSED) && change.iItem >= 0) {
        if (change.uNewState & LVIS_FOCUSED) {
          rowState().setCurrent(change.iItem);
        } else if (rowState().current() == change.iItem) {
          rowState().setCurrent(-1);
        }
      }
      if ((flipped & LVIS_SELECTED) == 0) return true;
      const bool value = (change.uNewState & LVIS_SELECTED) != 0;
      if (change.iItem < 0) {
        rowState().MarkAll(value);
      } else {
        rowState().Mark(change.iItem, change.iItem, value);
      }
      return true;
    }
    case LVN_ODSTATECHANGED: {
      const auto& change = reinterpret_cast<NMLVODSTATECHANGE&>(header);
      if (restoring_) return true;
      if (((change.uOldState ^ change.uNewState) & LVIS_SELECTED) == 0) return true;
      rowState().Mark(change.iFrom, change.iTo, (change.uNewState & LVIS_SELECTED) != 0);
      return true;
    }
    case LVN_ODFINDITEMW: {
      const auto& find = reinterpret_cast<NMLVFINDITEMW&>(header);
      result = FindRow(find.lvfi, find.iStart);
      return true;
    }
    case NM_DBLCLK: {
      const auto& click = reinterpret_cast<NMITEMACTIVATE&>(header);
      if (click.iItem >= 0) Activated();
      return true;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK VirtualList::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  auto* list = reinterpret_cast<VirtualList*>(self);
  if (message == kSyncCount) {
    list->SyncCount();
    return 0;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      // The view itself selects only the row pressed and starts a drag when the mouse
      // moves: the extended lists sweep a selection instead.
      if (list->extended()) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (ListView_HitTest(hwnd, &hit) >= 0 && (hit.flags & LVHT_ONITEM)) {
          SetFocus(hwnd);
          SetCapture(hwnd);
          list->BeginSweep(hit.iItem, wParam);
          return 0;
        }
      }
      break;
    case WM_MOUSEMOVE:
      if (list->sweep_ && (wParam & MK_LBUTTON)) {
        list->ExtendSweep(GET_Y_LPARAM(lParam));
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (list->sweep_) {
        list->ExtendSweep(GET_Y_LPARAM(lParam));
        list->sweep_.reset();
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      list->sweep_.reset();
      break;
    case WM_SETFOCUS: {
      // A list without a current row would show no sign of the focus: it takes one
      // (not selected), and the view draws the focus rectangle on it.
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      views::RowState& rows = list->rowState();
      if (rows.current() < 0) {
        rows.TakeFocus();
        if (rows.current() >= 0) {
          ListView_SetItemState(hwnd, rows.current(), LVIS_FOCUSED, LVIS_FOCUSED);
        }
      }
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &VirtualList::Subclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace corvane::win32ui
