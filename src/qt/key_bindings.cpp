// SPDX-License-Identifier: MIT
#include "qt/key_bindings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <optional>
#include <utility>

#include "ui/key_bindings.h"

namespace corvane::qt {

namespace {

std::optional<Key> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Delete:
      return Key::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_A:
      return Key::A;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyBindings::KeyBindings(QWidget* widget, ControlKind kind, std::function<bool()> doubleClick)
    : QObject(widget), widget_(widget), kind_(kind), doubleClick_(std::move(doubleClick)) {
  widget_->installEventFilter(this);
}

bool KeyBindings::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_ || event->type() != QEvent::KeyPress) return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  const std::optional<Key> key = KeyOf(press->key());
  if (!key) return false;
  const bool ctrl = press->modifiers().testFlag(Qt::ControlModifier);
  const KeyBinding* binding =
      FindKeyBinding(kind_, widget_->objectName().toStdString(), *key, ctrl);
  if (!binding) return false;
  switch (binding->action) {
    case KeyAction::ClickButton: {
      const QString target =
          QString::fromUtf8(binding->target.data(), static_cast<qsizetype>(binding->target.size()));
      auto* button = widget_->window()->findChild<QAbstractButton*>(target);
      if (!button || !button->isVisible()) return false;
      button->click();
      return true;
    }
    case KeyAction::SelectAll:
      if (auto* view = qobject_cast<QAbstractItemView*>(widget_)) view->selectAll();
      return true;
    case KeyAction::DoubleClick:
      return doubleClick_ && doubleClick_();
  }
  return false;
}

}  // namespace corvane::qt
