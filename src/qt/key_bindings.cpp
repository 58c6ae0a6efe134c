// SPDX-License-Identifier: MIT
#include "qt/key_bindings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>
#include <optional>
#include <utility>

#include "ui/key_bindings.h"

namespace corvane::qt {

// Return and keypad Enter both map to Enter; every other key gives nullopt, which the filter
// passes on to the widget.
std::optional<Key> KeyOf(const QKeyEvent& press) {
  switch (press.key()) {
    case Qt::Key_Delete:
      return Key::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_A:
      return Key::A;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Escape:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

namespace {

// The named button of the widget's window, while it shows.
QAbstractButton* ShownButton(QWidget* widget, std::string_view name) {
  const QString target = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // The search starts at the top-level window, so a binding can click any named button in the same
  // window; a hidden button counts as absent.
  auto* button = widget->window()->findChild<QAbstractButton*>(target);
  return button && button->isVisible() ? button : nullptr;
}

}  // namespace

// Parented to the widget, so the filter is destroyed along with it.
KeyBindings::KeyBindings(QWidget* widget, ControlKind kind, std::function<bool()> doubleClick)
    : QObject(widget), widget_(widget), kind_(kind), doubleClick_(std::move(doubleClick)) {
  widget_->installEventFilter(this);
}

bool KeyBindings::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the bound widget are handled; releases and other events pass through.
  if (watched != widget_ || event->type() != QEvent::KeyPress) return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  const std::optional<Key> key = KeyOf(*press);
  if (!key) return false;
  // Ctrl is the only modifier in the lookup, so a press with Shift or Alt matches as if it had
  // none.
  const bool ctrl = press->modifiers().testFlag(Qt::ControlModifier);
  // The object name is read at each press, so renaming the widget changes which bindings apply.
  const KeyBinding* binding =
      FindKeyBinding(kind_, widget_->objectName().toStdString(), *key, ctrl);
  if (!binding) return false;
  switch (binding->action) {
    case KeyAction::ClickButton: {
      QAbstractButton* button = ShownButton(widget_, binding->target);
      // Returning false lets the widget handle the key as usual when the target is missing or
      // hidden.
      if (!button) return false;
      button->click();
      return true;
    }
    case KeyAction::ClickButtonThenSelectCurrent: {
      QAbstractButton* button = ShownButton(widget_, binding->target);
      if (!button) return false;
      // The click may take the list's rows, and the widget with them.
      const QPointer<QWidget> guard(widget_);
      button->click();
      // If the click deleted the widget, guard.data() is null, the cast gives null and the
      // reselect is skipped.
      auto* view = qobject_cast<QAbstractItemView*>(guard.data());
      if (view && view->selectionModel() && view->currentIndex().isValid()) {
        // Adds the current row without clearing what else is selected.
        view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::Select);
      }
      return true;
    }
    case KeyAction::Press:
      if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->click();
      // The key is consumed even when the widget is not a button.
      return true;
    case KeyAction::SelectAll:
      if (auto* view = qobject_cast<QAbstractItemView*>(widget_)) view->selectAll();
      return true;
    case KeyAction::DoubleClick:
      // With no callback, or when it finds no current entry, the key goes on to the widget.
      return doubleClick_ && doubleClick_();
  }
  // Reached only for an action value outside the cases above.
  return false;
}

}  // namespace corvane::qt
