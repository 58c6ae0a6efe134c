// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <memory>

#include "controls/movable_window.h"
#include "controls/windows.h"
#include "listing/lister.h"
#include "qt/program_window.h"
#include "qt/window_controls.h"

namespace corvane::qt {

class QtCommonDialog;

// frmMain: the borderless, skinned main window, its controls laid out from the
// design table over the background picture. Moved by dragging "Move".
class FrmMainWindow : public ProgramWindow, public MovableWindow {
  Q_OBJECT

 public:
  FrmMainWindow(const paths::DriveMap& drives, listing::Lister& lister);
  ~FrmMainWindow() override;

  MainControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }
  QtCommonDialog& saveDialog();

  float Left() const override;
  float Top() const override;
  void Move(double left, double top) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowControls designed_;
  std::unique_ptr<MainControls> controls_;
  QWidget* lblMove_;
  QPixmap background_;
};

}  // namespace corvane::qt
