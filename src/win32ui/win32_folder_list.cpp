// SPDX-License-Identifier: MIT
#include "win32ui/win32_folder_list.h"

#include "listing/lister.h"
#include "win32ui/busy_cursor.h"
#include "win32ui/events.h"
#include "win32ui/layout.h"
#include "win32ui/top_window.h"

namespace corvane::win32ui {

namespace {

// Pixels at 96 dots per inch.
constexpr int kIndent = 12;
constexpr int kGlyph = 16;

// Drawn on a grid of 16 at any size, so that it grows with the DPI.
void DrawFolderGlyph(HDC dc, int left, int top, int size, bool open) {
  // at maps a point on the 16-grid to pixels from an origin. For example, with size 24, at(8,
  // left) is left + 12.
  const auto at = [size](int x, int origin) { return origin + MulDiv(x, size, 16); };
  HBRUSH body = CreateSolidBrush(open ? RGB(255, 220, 100) : RGB(230, 190, 60));
  // The pen is one pixel wide up to a glyph of 31 pixels, and only grows from 32 up.
  HPEN edge = CreatePen(PS_SOLID, std::max(1, size / 16), RGB(150, 110, 20));
  // The previous objects are kept so they are selected back in before the new brush and pen are
  // deleted.
  HGDIOBJ oldBrush = SelectObject(dc, body);
  HGDIOBJ oldPen = SelectObject(dc, edge);
  // The tab, then the body; an open folder's front flap leans.
  Rectangle(dc, at(1, left), at(3, top), at(7, left), at(6, top));
  Rectangle(dc, at(1, left), at(5, top), at(15, left), at(14, top));
  if (open) {
    // The flap's top edge reaches x 16, past the body's right edge at 15, which makes it lean out.
    const POINT flap[] = {{at(3, left), at(8, top)},
                          {at(16, left), at(8, top)},
                          {at(14, left), at(14, top)},
                          {at(1, left), at(14, top)}};
    Polygon(dc, flap, 4);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(body);
  DeleteObject(edge);
}

}  // namespace

Win32FolderList::Win32FolderList(TopWindow& window, const ControlDesign& design, int id,
                                 const paths::DriveMap& drives, listing::Lister& lister)
    : ChildControl(window, design), system_(lister, drives) {
  // With LBS_NODATA the box stores only a row count. Every row is drawn from the view's rows.
  set_hwnd(window.CreateChild(
      *this, L"LISTBOX",
      LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
      WS_EX_CLIENTEDGE, L"", id));
  // The observer is set before Start, so a reset raised by the first read reaches RowsReset.
  folders_.setObserver(this);
  BusyCursor busy;
  folders_.Start();
}

int Win32FolderList::RowHeight(UINT dpi) const {
  // The row is tall enough for the glyph plus two pixels, or for a 12-point line, whichever is
  // larger. The 12-point line is 16 pixels at 96 dpi and 24 at 144.
  return std::max(ScaledPixels(kGlyph * kTwipsPerPixel, dpi) + 2,
                  -MulDiv(-12, static_cast<int>(dpi), 72));
}

void Win32FolderList::OnMeasureItem(MEASUREITEMSTRUCT& item) {
  item.itemHeight = static_cast<UINT>(RowHeight(window().dpi()));
}

void Win32FolderList::OnRelayout(UINT dpi) {
  // Index 0 is enough, because a fixed-height owner-drawn list box keeps one height for all rows.
  SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, RowHeight(dpi));
}

int Win32FolderList::HighlightedRow() const {
  return static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
}

void Win32FolderList::setPath(const std::string& path) {
  // The busy cursor lives only in the inner block, so it is gone before Change is raised. Change
  // is raised only when Open reports a change.
  bool changed = false;
  {
    BusyCursor busy;
    changed = folders_.Open(path);
  }
  if (changed) Raise(Change);
}

// The highlight starts on the folder shown.
void Win32FolderList::RowsReset() {
  // The count comes first, because LB_SETCURSEL needs the row to exist. Invalidating the whole box
  // redraws rows whose index stayed the same but whose folder changed.
  SendMessageW(hwnd(), LB_SETCOUNT, rows().size(), 0);
  SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(folders_.caretRow()), 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Win32FolderList::OpenByUser(int row) {
  // The view decides which callback runs: the beep for a folder it cannot open, Change for one it
  // opens.
  folders_.OpenByUser<BusyCursor>(
      row, [] { MessageBeep(MB_OK); }, [this] { RaiseFromWin32(Change); });
}

bool Win32FolderList::ActivateCurrent() {
  // With no caret row there is nothing to open, and Enter is left unhandled.
  if (folders_.caretRow() < 0) return false;
  OpenByUser(folders_.caretRow());
  return true;
}

// The user's moves of the highlight go to the view; a double-click lands on the row
// it highlighted.
void Win32FolderList::OnCommand(WORD code) {
  if (code == LBN_SELCHANGE) folders_.setCaretRow(HighlightedRow());
  // A double-click first moves the highlight with LBN_SELCHANGE, so HighlightedRow is the row
  // clicked.
  if (code == LBN_DBLCLK) OpenByUser(HighlightedRow());
}

void Win32FolderList::OnDrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  // The background is painted even for itemID -1 (an empty box drawing its focus) and for rows
  // beyond the view, before the early return.
  const COLORREF text = PaintRow(item);
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= rows().size()) return;
  const paths::FolderTreeEntry& row = rows()[item.itemID];
  const UINT dpi = window().dpi();
  const int glyph = ScaledPixels(kGlyph * kTwipsPerPixel, dpi);
  // Each tree level indents by kIndent scaled pixels. The glyph is centred vertically in the row.
  const int left = item.rcItem.left + 2 + row.level * ScaledPixels(kIndent * kTwipsPerPixel, dpi);
  const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - glyph) / 2;
  DrawFolderGlyph(dc, left, top, glyph, row.open);
  RECT label = item.rcItem;
  label.left = left + glyph + 4;
  DrawRowText(item, label, text, row.name);
}

HBRUSH Win32FolderList::OnColor(HDC dc) {
  return LookColours(dc);
}

}  // namespace corvane::win32ui
