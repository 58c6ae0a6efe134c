// SPDX-License-Identifier: MIT
#include "qt/frm_splash_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/art.h"
#include "qt/design_layout.h"
#include "qt/events.h"

namespace corvane::qt {

FrmSplashWindow::FrmSplashWindow()
    : ProgramWindow(Qt::SplashScreen | Qt::FramelessWindowHint, frmSplashDesign()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("Corvane: click to continue"));
  CentreOnScreen();
}

void FrmSplashWindow::paintEvent(QPaintEvent*) {
  if (art_.isNull() || art_.devicePixelRatio() != devicePixelRatioF()) {
    art_ = RenderArt(QString::fromLatin1(kSplashArt), size(), devicePixelRatioF());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, art_);
}

void FrmSplashWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  RaiseMouseDown(controls_.MouseDown, *event);
}

}  // namespace corvane::qt
