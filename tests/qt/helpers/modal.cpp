// SPDX-License-Identifier: MIT
#include "qt/helpers/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace corvane::qttest {

void WhenModal(const std::function<void(QWidget*)>& act, const char* className) {
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act, className] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!className || modal->inherits(className))) {
      timer->stop();
      timer->deleteLater();
      act(modal);
      return;
    }
    if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      qWarning("no modal %s appeared", className ? className : "dialog");
    }
  });
  timer->start();
}

void ClickButton(QWidget* dialog, int standardButton) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    if (QAbstractButton* button =
            box->button(static_cast<QMessageBox::StandardButton>(standardButton))) {
      button->click();
      return;
    }
  }
  const auto boxes = dialog->findChildren<QDialogButtonBox*>();
  for (QDialogButtonBox* buttons : boxes) {
    if (QAbstractButton* button =
            buttons->button(static_cast<QDialogButtonBox::StandardButton>(standardButton))) {
      button->click();
      return;
    }
  }
  qWarning("the dialog has no such button");
}

}  // namespace corvane::qttest
