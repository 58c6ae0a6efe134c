// SPDX-License-Identifier: MIT
#include "qt/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace corvane::qt {

BusyCursor::BusyCursor() {
  // Only a GUI application has an override cursor; otherwise shown_ stays false and the destructor
  // restores nothing.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
  }
}

BusyCursor::~BusyCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace corvane::qt
