// SPDX-License-Identifier: MIT
#include "qt/frm_main_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "listing/lister.h"
#include "qt/art.h"
#include "qt/design_layout.h"
#include "qt/qt_common_dialog.h"
#include "qt/qt_screen.h"
#include "qt/system_colors.h"
#include "ui/controls_by_name.h"

namespace corvane::qt {

namespace {

// The background picture is one pixel wider and taller than the client area and is
// drawn unscaled, so its last row and column fall outside.
constexpr QSize kBackgroundSize(576, 360);

}  // namespace

FrmMainWindow::FrmMainWindow(const paths::DriveMap& drives, listing::Lister& lister)
    : ProgramWindow(Qt::Window | Qt::FramelessWindowHint, frmMainDesign()),
      designed_(frmMainDesign(), this, WindowControls::Needs{&drives, &lister, false}),
      lblMove_(designed_.widget("lblMove")) {
  setWindowIcon(ProgramIcon());
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The background picture is dark: text drawn straight on it ("Move", the box's
  // caption) is light.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, MenuColor());
  setPalette(palette);

  lblMove_->installEventFilter(this);

  const WindowControls& c = designed_;
  controls_ =
      std::make_unique<MainControls>(MainControlsByName(c, c.get<CommonDialog>("Com1"), *this));
  CentreOnScreen();
}

FrmMainWindow::~FrmMainWindow() = default;

QtCommonDialog& FrmMainWindow::saveDialog() {
  return dynamic_cast<QtCommonDialog&>(designed_.get<CommonDialog>("Com1"));
}

float FrmMainWindow::Left() const {
  return static_cast<float>(frameGeometry().x()) * QtScreen::TwipsPerPixel();
}

float FrmMainWindow::Top() const {
  return static_cast<float>(frameGeometry().y()) * QtScreen::TwipsPerPixelVertical();
}

void FrmMainWindow::Move(double left, double top) {
  move(qRound(left / QtScreen::TwipsPerPixel()), qRound(top / QtScreen::TwipsPerPixelVertical()));
}

void FrmMainWindow::paintEvent(QPaintEvent*) {
  if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatioF()) {
    background_ =
        RenderArt(QString::fromLatin1(kBackgroundArt), kBackgroundSize, devicePixelRatioF());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_);
}

bool FrmMainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A Wayland client cannot place its own window: the compositor moves it instead.
  if (watched == lblMove_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      QGuiApplication::platformName() == QLatin1String("wayland") && windowHandle()) {
    windowHandle()->startSystemMove();
  }
  return ProgramWindow::eventFilter(watched, event);
}

}  // namespace corvane::qt
