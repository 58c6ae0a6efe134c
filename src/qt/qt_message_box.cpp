// SPDX-License-Identifier: MIT
#include "qt/qt_message_box.h"

#include <QMessageBox>

namespace corvane::qt {

void QtMessageBox::Show(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok);
  // Plain text, so characters that look like markup show as written instead of being read as rich
  // text.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace corvane::qt
