// SPDX-License-Identifier: MIT
#include "qt/frm_splash_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "qt/art.h"
#include "qt/design_layout.h"
#include "qt/events.h"

namespace corvane::qt {

namespace {

// The splash to a screen reader: a window that can be pressed, as a mouse press
// or Enter does.
class AccessibleSplash : public QAccessibleWidget {
 public:
  explicit AccessibleSplash(FrmSplashWindow* splash)
      : QAccessibleWidget(splash, QAccessible::Window) {}

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << pressAction();
  }
  void doAction(const QString& actionName) override {
    if (actionName != pressAction()) {
      QAccessibleWidget::doAction(actionName);
      return;
    }
    // The press hides the splash and opens the main window: not from inside the
    // accessibility bridge's call, but once control is back in the event loop.
    QPointer<FrmSplashWindow> splash = static_cast<FrmSplashWindow*>(widget());
    QMetaObject::invokeMethod(
        splash,
        [splash] {
          if (splash) splash->Press();
        },
        Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString& actionName) const override {
    if (actionName == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
  }
};

QAccessibleInterface* SplashFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("corvane::qt::FrmSplashWindow") && object &&
      object->isWidgetType()) {
    return new AccessibleSplash(static_cast<FrmSplashWindow*>(object));
  }
  return nullptr;
}

}  // namespace

void FrmSplashWindow::InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(SplashFactory);
}

// A top-level window without a frame, not a splash screen or tool window: those have
// no taskbar entry and no place in Alt+Tab.
FrmSplashWindow::FrmSplashWindow()
    : ProgramWindow(Qt::Window | Qt::FramelessWindowHint, frmSplashDesign()) {
  InstallAccessibility();
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QString::fromUtf8(kSplashAccessibleName.data(),
                                      static_cast<qsizetype>(kSplashAccessibleName.size())));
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

void FrmSplashWindow::Press() {
  Continue();
}

void FrmSplashWindow::Continue() {
  RaiseFromQt(controls_.Press);
}

}  // namespace corvane::qt
