// SPDX-License-Identifier: MIT
#pragma once

#include "controls/check_box.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::CheckBox over a three-state BUTTON whose clicks only tick or clear it (a
// click on the greyed box ticks it); the greyed state comes from the program alone.
// In the box-only look it shows no caption (its label is a control of its own) and
// draws its focus rectangle round the box, where the system would put it round the
// caption.
class Win32CheckBox : public ChildControl, public CheckBox {
 public:
  Win32CheckBox(TopWindow& window, const ControlDesign& design, int id);

  int Value() const override;
  void setValue(int value) override;

  void OnCommand(WORD code) override;
  HBRUSH OnColor(HDC dc) override;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
};

}  // namespace corvane::win32ui
