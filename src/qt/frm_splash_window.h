// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>

#include "controls/windows.h"
#include "qt/program_window.h"

namespace corvane::qt {

// frmSplash: the borderless title picture; a press of any mouse button on it is its
// MouseDown. Keys do nothing.
class FrmSplashWindow : public ProgramWindow {
  Q_OBJECT

 public:
  FrmSplashWindow();

  SplashControls& controls() { return controls_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  SplashControls controls_;
  QPixmap art_;
};

}  // namespace corvane::qt
