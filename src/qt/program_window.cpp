// SPDX-License-Identifier: MIT
#include "qt/program_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "qt/design_layout.h"
#include "qt/key_bindings.h"

namespace corvane::qt {

// designName_ keeps a view of design.name, not a copy, so the text it refers to must outlive the
// window.
ProgramWindow::ProgramWindow(Qt::WindowFlags flags, const WindowDesign& design)
    : QWidget(nullptr, flags), designName_(design.name) {
  setWindowTitle(
      QString::fromUtf8(design.caption.data(), static_cast<qsizetype>(design.caption.size())));
  setFixedSize(ClientSize(design));
}

void ProgramWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the window stays where it is.
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The available geometry leaves out taskbars and docks; a window bigger than that area ends up
  // with a negative position.
  move(available.center() - QPoint(width() / 2, height() / 2));
}

void ProgramWindow::CentreOver(const QWidget* owner) {
  if (!owner) {
    CentreOnScreen();
    return;
  }
  move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
  // The close always goes ahead; the report only learns of it.
  event->accept();
  if (closedFromOutside) {
    // The report may discard this window (later, never during this event), so it
    // runs on a copy.
    const std::function<void()> report = closedFromOutside;
    report();
  }
}

}  // namespace corvane::qt

namespace corvane::qt {

void ProgramWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (isMinimized()) {
      // A QPointer becomes null if the widget is deleted while minimized, which the restore below
      // checks.
      focusBeforeMinimize_ = focusWidget();
    } else if (change->oldState().testFlag(Qt::WindowMinimized) && focusBeforeMinimize_ &&
               focusBeforeMinimize_->isVisible()) {
      // Only on leaving the minimized state, and only if that control is still visible.
      focusBeforeMinimize_->setFocus(Qt::ActiveWindowFocusReason);
    }
  }
  QWidget::changeEvent(event);
}

void ProgramWindow::keyPressEvent(QKeyEvent* event) {
  const std::optional<Key> key = KeyOf(*event);
  // The keypad flag is dropped so a keypad key matches the binding of its main-keyboard twin,
  // while any other held modifier finds no binding.
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  const WindowKeyBinding* binding =
      key && held == Qt::NoModifier ? FindWindowKeyBinding(designName_, *key) : nullptr;
  // Unbound keys go to QWidget's default handling, and so do auto-repeats, so holding a key runs
  // its binding once.
  if (!binding || event->isAutoRepeat()) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  switch (binding->action) {
    case WindowKeyAction::ClickButton: {
      const QString name =
          QString::fromUtf8(binding->target.data(), static_cast<qsizetype>(binding->target.size()));
      // The target is looked up by object name among the window's descendants; a missing or hidden
      // button leaves the key accepted and doing nothing.
      auto* button = findChild<QAbstractButton*>(name);
      if (button && button->isVisible()) button->click();
      return;
    }
    case WindowKeyAction::Close:
      close();
      return;
    case WindowKeyAction::Continue:
      Continue();
      return;
  }
}

}  // namespace corvane::qt
