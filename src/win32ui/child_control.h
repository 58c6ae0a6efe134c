// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <optional>
#include <string_view>

#include "ui/design.h"
#include "ui/key_bindings.h"

namespace corvane::win32ui {

class TopWindow;

// The program's key for a key code of the system; none for keys it does not bind.
std::optional<Key> KeyOf(UINT virtualKey);

// A control of a window, built from a row of the window's design. The window hands
// it the notifications that Windows sends to the parent about it.

class ChildControl {
 public:
  ChildControl(TopWindow& window, const ControlDesign& design) : window_(window), design_(design) {}
  virtual ~ChildControl() = default;
  ChildControl(const ChildControl&) = delete;
  ChildControl& operator=(const ChildControl&) = delete;

  HWND hwnd() const { return hwnd_; }
  const ControlDesign& design() const { return design_; }
  TopWindow& window() const { return window_; }

  virtual void OnCommand(WORD /*code*/) {}
  virtual bool OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  virtual void OnDrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  virtual void OnMeasureItem(MEASUREITEMSTRUCT& /*item*/) {}
  // WM_CTLCOLOR*: a brush to paint with after setting the colours; null for the default.
  virtual HBRUSH OnColor(HDC /*dc*/) { return nullptr; }
  // After the window laid the control out again at a new DPI (font already set).
  virtual void OnRelayout(UINT /*dpi*/) {}

  // A key pressed while the control has the focus, before the control sees it: the
  // program's key table. True when the key was used.
  bool OnKeyDown(UINT virtualKey);
  // Alt and a character: true when this control's access key was pressed and acted.
  virtual bool OnAccessKey(wchar_t /*character*/) { return false; }

  bool Shown() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void Show(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

 protected:
  void set_hwnd(HWND hwnd) { hwnd_ = hwnd; }
  // What the key table's actions do on this control; false where they do nothing.
  virtual bool SelectAll() { return false; }
  virtual bool ActivateCurrent() { return false; }
  // Selects the current row alone, where the control has rows.
  virtual void SelectCurrent() {}

  // An owner-drawn row of a list in the control's look: fills the row (the system's
  // highlight when selected) and gives the colour of its text.
  COLORREF PaintRow(const DRAWITEMSTRUCT& item) const;
  // A row's text from label's left edge to the row's end, and the focus rectangle.
  static void DrawRowText(const DRAWITEMSTRUCT& item, RECT label, COLORREF text,
                          std::string_view name);
  // WM_CTLCOLOR* in the control's look: its background and text colours.
  HBRUSH LookColours(HDC dc) const;

 private:
  TopWindow& window_;
  const ControlDesign& design_;
  HWND hwnd_ = nullptr;
};

}  // namespace corvane::win32ui
