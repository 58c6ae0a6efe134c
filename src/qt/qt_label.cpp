// SPDX-License-Identifier: MIT
#include "qt/qt_label.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "qt/events.h"

namespace corvane::qt {

QtLabel::QtLabel(QLabel* label) : label_(label) {
  label_->setMouseTracking(true);
  label_->installEventFilter(this);
}

std::string QtLabel::Caption() const {
  return label_->text().toStdString();
}

void QtLabel::setCaption(const std::string& caption) {
  label_->setText(QString::fromStdString(caption));
}

bool QtLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == label_) {
    // A second press in quick succession arrives as a double-click and, as on the
    // platform this program comes from, is not another MouseDown.
    if (event->type() == QEvent::MouseButtonPress) {
      RaiseMouseDown(MouseDown, *static_cast<QMouseEvent*>(event));
    } else if (event->type() == QEvent::MouseMove) {
      RaiseMouseMove(MouseMove, *static_cast<QMouseEvent*>(event));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace corvane::qt
