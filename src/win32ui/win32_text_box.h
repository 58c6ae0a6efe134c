// SPDX-License-Identifier: MIT
#pragma once

#include "controls/text_box.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::TextBox over an EDIT control: one line, or several with a vertical scroll
// bar and word wrap. Text is UTF-8 to the program; line breaks are CR LF inside. A
// click (press and release of the left button) raises Click.
class Win32TextBox : public ChildControl, public TextBox {
 public:
  Win32TextBox(TopWindow& window, const ControlDesign& design, int id, bool multiLine);

  std::string Text() const override;
  void setText(const std::string& text) override;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  bool multiLine_;
};

}  // namespace corvane::win32ui
