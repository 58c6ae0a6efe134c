// SPDX-License-Identifier: MIT
#include "qt/qt_text_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "qt/events.h"

namespace corvane::qt {

QtTextBox::QtTextBox(QLineEdit* line) : line_(line), pressTarget_(line) {
  pressTarget_->installEventFilter(this);
}

// The filter sits on the viewport, where a scroll area's mouse presses arrive, not on the editor's
// frame.
QtTextBox::QtTextBox(QPlainTextEdit* text) : text_(text), pressTarget_(text->viewport()) {
  pressTarget_->installEventFilter(this);
}

std::string QtTextBox::Text() const {
  if (line_) return line_->text().toStdString();
  QString text = text_->toPlainText();
  // The editor keeps line breaks as a single LF, and each becomes CR LF here, so "a", LF, "b"
  // reads back with a CR before the LF.
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text.toStdString();
}

void QtTextBox::setText(const std::string& text) {
  if (line_) {
    line_->setText(QString::fromStdString(text));
  } else {
    text_->setPlainText(QString::fromStdString(text));
  }
}

bool QtTextBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pressTarget_ && event->type() == QEvent::MouseButtonPress) RaiseFromQt(Click);
  // The base filter returns false, so the press still reaches the widget after Click is raised.
  return QObject::eventFilter(watched, event);
}

}  // namespace corvane::qt
