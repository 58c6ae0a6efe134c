// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/windows.h"
#include "qt/program_window.h"
#include "qt/window_controls.h"

namespace corvane::qt {

// frmExt: the small tool window asking for an extension.
class FrmExtWindow : public ProgramWindow {
  Q_OBJECT

 public:
  // Opens centred over owner (or the screen without one).
  explicit FrmExtWindow(const QWidget* owner);
  ~FrmExtWindow() override;

  ExtControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  WindowControls designed_;
  std::unique_ptr<ExtControls> controls_;
};

}  // namespace corvane::qt
