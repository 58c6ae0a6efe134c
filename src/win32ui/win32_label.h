// SPDX-License-Identifier: MIT
#pragma once

#include "controls/label.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::Label over a STATIC control. Its text colour is the design's; without a
// background of its own it shows the window's. A press captures the mouse, so a drag
// that starts on it ("Move") goes on reporting moves outside it.
class Win32Label : public ChildControl, public Label {
 public:
  Win32Label(TopWindow& window, const ControlDesign& design, int id);

  std::string Caption() const override;
  void setCaption(const std::string& caption) override;

  HBRUSH OnColor(HDC dc) override;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  void RaiseMouse(const MouseEvent& event, int button, LPARAM position);
};

}  // namespace corvane::win32ui
