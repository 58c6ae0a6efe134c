// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/windows.h"
#include "qt/program_window.h"
#include "qt/window_controls.h"

namespace corvane::qt {

// Form1: the help window, one editable text box; the logic fills it.
class Form1Window : public ProgramWindow {
  Q_OBJECT

 public:
  // Opens centred over owner (or the screen without one).
  explicit Form1Window(const QWidget* owner);
  ~Form1Window() override;

  HelpControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }

 private:
  WindowControls designed_;
  std::unique_ptr<HelpControls> controls_;
};

}  // namespace corvane::qt
