// SPDX-License-Identifier: MIT
#pragma once

#include "controls/button.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// The owner-drawn push button in its "blue" or "face" look: a bevel, the caption,
// a focus rectangle and a lighter face under the mouse. "&x" in the caption makes
// Alt+x click it; the mark is not drawn.
class KewlButton : public ChildControl, public Button {
 public:
  KewlButton(TopWindow& window, const ControlDesign& design, int id);

  bool Visible() const override { return Shown(); }
  void setVisible(bool visible) override { Show(visible); }

  bool hovered() const { return hovered_; }

  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  bool OnAccessKey(wchar_t character) override;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  bool hovered_ = false;
};

}  // namespace corvane::win32ui
