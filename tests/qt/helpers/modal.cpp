// SPDX-License-Identifier: MIT
#include "qt/helpers/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace corvane::qttest {

void WhenModal(const std::function<void(QWidget*)>& act, const char* className) {
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(10);
  // Generous for a loaded machine, and well inside the test's own time limit.
  const QDeadlineTimer deadline(30000);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act, className] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!className || modal->inherits(className))) {
      timer->stop();
      timer->deleteLater();
      const QPointer<QWidget> dialog(modal);
      act(modal);
      // A check that failed inside act returned before it answered the dialog, and the
      // blocking call would wait for an answer that never comes: answer it here, so the
      // test ends at once with its failure.
      if (dialog && dialog->isVisible() && QTest::currentTestFailed()) {
        if (auto* box = qobject_cast<QDialog*>(dialog.data())) {
          box->reject();
        } else {
          dialog->close();
        }
      }
      return;
    }
    if (deadline.hasExpired()) {
      timer->stop();
      timer->deleteLater();
      const QByteArray what =
          QByteArray("no modal ") + (className ? className : "dialog") + " appeared";
      QTest::qFail(what.constData(), __FILE__, __LINE__);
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
  QTest::qFail("the dialog has no such button", __FILE__, __LINE__);
  // Unanswered, the dialog would hold the blocking call until the test times out.
  if (auto* box = qobject_cast<QDialog*>(dialog)) box->reject();
}

}  // namespace corvane::qttest
