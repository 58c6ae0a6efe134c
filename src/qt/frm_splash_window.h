// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>

#include "controls/windows.h"
#include "qt/program_window.h"

namespace corvane::qt {

// frmSplash: the borderless title picture, with a taskbar entry so that it can be
// found again under other windows. A press of any mouse button on it is its
// MouseDown; Enter and Space, and a screen reader's "press" action, are its Press.
// Other keys do nothing.
class FrmSplashWindow : public ProgramWindow {
  Q_OBJECT

 public:
  FrmSplashWindow();

  SplashControls& controls() { return controls_; }

  // What a screen reader's "press" does: as Enter.
  void Press();

  // Makes Qt's accessibility give the splash a "press" action.
  static void InstallAccessibility();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void Continue() override;

 private:
  SplashControls controls_;
  QPixmap art_;
};

}  // namespace corvane::qt
