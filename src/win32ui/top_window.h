// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/design.h"
#include "ui/key_bindings.h"

namespace corvane::win32ui {

class ChildControl;

// A top-level window of the program, sized from its design at its DPI. It hands the
// notifications about its controls to them, paints its background, and reports a
// close from outside (its close box, Alt+F4, the taskbar) instead of closing.
class TopWindow {
 public:
  TopWindow(const WindowDesign& design, DWORD style, DWORD exStyle, HWND owner);
  virtual ~TopWindow();
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  const WindowDesign& design() const { return design_; }
  UINT dpi() const { return dpi_; }

  // Creates a control's window at its design place and routes its notifications.
  HWND CreateChild(ChildControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                   std::wstring_view text, int id);
  ChildControl* ChildOf(HWND hwnd) const;
  // Takes a control built for this window; it lives as long as the window.
  ChildControl& Adopt(std::unique_ptr<ChildControl> control);
  // The font of a design at the window's DPI, owned by the window.
  HFONT Font(const FontDesign& font);
  ChildControl* ChildNamed(std::string_view name) const;

  // The window's background: a brush the window owns, painted under every control that
  // has no background of its own (labels, the check box).
  void SetBackground(HBRUSH brush);
  HBRUSH LookThrough(HWND child, HDC dc) const;
  // The colour of text drawn straight on the background, where the design names none.
  COLORREF textColour() const { return textColour_; }
  void setTextColour(COLORREF colour) { textColour_ = colour; }
  // A solid brush of a colour, owned by the window.
  HBRUSH SolidBrush(COLORREF colour);

  // Keys before the focused control sees them: the key tables of the controls and of
  // the window, and access keys.
  bool PreTranslate(const MSG& message);
  // Notes the control that has the focus, to give it back when the window is active
  // again (before a minimise, which takes the focus away first).
  void RememberFocus();
  // Clicks the named button of this window as the user would, while it shows.
  bool ClickButton(std::string_view name);

  void CentreOnScreen();
  void CentreOver(HWND owner);

  // Called when the user closes the window from outside the program.
  std::function<void()> closedFromOutside;

  // The program's window for a handle, or null.
  static TopWindow* FromHandle(HWND hwnd);

 protected:
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The splash's way on, which a key bound to the window gives: true when the window
  // has one.
  virtual bool Continue() { return false; }
  // Lays controls out again at a new DPI.
  virtual void Relayout(UINT dpi);
  virtual void OnBackgroundResized() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  SIZE OuterSize(UINT dpi) const;
  void SetIcons();
  // Gives the focus back to the control that last had it (the first in the tab order
  // when that one went); false when the window has none to give it.
  bool RestoreFocus();
  bool ActOn(const WindowKeyBinding& binding);

  const WindowDesign& design_;
  DWORD style_;
  DWORD exStyle_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  HBRUSH background_ = nullptr;
  std::map<HWND, ChildControl*> children_;
  std::vector<std::unique_ptr<ChildControl>> owned_;
  ChildControl* creating_ = nullptr;
  HWND lastFocus_ = nullptr;
  std::map<std::pair<double, bool>, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
  COLORREF textColour_ = GetSysColor(COLOR_WINDOWTEXT);
};

}  // namespace corvane::win32ui
