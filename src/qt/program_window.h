// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string_view>

#include "ui/design.h"

namespace corvane::qt {

// What the program's four windows share: a close request from outside the program
// (a close box, the desktop's close command) is reported, and placing the window
// when it is created.
class ProgramWindow : public QWidget {
  Q_OBJECT

 public:
  // A fixed tool window: thin frame, small title bar with a close box only.
  static constexpr Qt::WindowFlags kToolWindow =
      Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

  // Takes its caption and fixed client size from the window's design.
  ProgramWindow(Qt::WindowFlags flags, const WindowDesign& design);

  // Called when the window was closed from outside; the program never closes its
  // windows that way, it hides and deletes them.
  std::function<void()> closedFromOutside;

  // The window's name in the designs ("frmExt"), which its keys are bound under.
  std::string_view designName() const { return designName_; }

  void CentreOnScreen();
  // Centres the window over another one, or on the screen without one.
  void CentreOver(const QWidget* owner);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The window's own keys (ui/key_bindings.h), for those its controls leave alone.
  void keyPressEvent(QKeyEvent* event) override;
  // A window restored from the taskbar gives the focus back to the control that had it.
  void changeEvent(QEvent* event) override;
  // The splash's way on; the other windows bind no key to it.
  virtual void Continue() {}

 private:
  std::string_view designName_;
  QPointer<QWidget> focusBeforeMinimize_;
};

}  // namespace corvane::qt
