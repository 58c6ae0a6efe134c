// SPDX-License-Identifier: MIT
#include "qt/program_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "qt/design_layout.h"

namespace corvane::qt {

ProgramWindow::ProgramWindow(Qt::WindowFlags flags, const WindowDesign& design)
    : QWidget(nullptr, flags) {
  setWindowTitle(
      QString::fromUtf8(design.caption.data(), static_cast<qsizetype>(design.caption.size())));
  setFixedSize(ClientSize(design));
}

void ProgramWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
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
  event->accept();
  if (closedFromOutside) {
    // The report may discard this window (later, never during this event), so it
    // runs on a copy.
    const std::function<void()> report = closedFromOutside;
    report();
  }
}

}  // namespace corvane::qt
