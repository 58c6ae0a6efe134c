// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "ui/design.h"
#include "ui/key_bindings.h"

class QWidget;

class QKeyEvent;

namespace corvane::qt {

// The program's name of a key press, none for other keys; the modifiers are read
// apart, where a binding asks for them.
std::optional<Key> KeyOf(const QKeyEvent& press);

// Gives a control's widget the keys the program binds for its kind and its design
// name (ui/key_bindings.h). The name is the widget's object name when a key comes.
class KeyBindings : public QObject {
 public:
  // doubleClick acts as a double-click on the current entry; false when there is none.
  KeyBindings(QWidget* widget, ControlKind kind, std::function<bool()> doubleClick = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  ControlKind kind_;
  std::function<bool()> doubleClick_;
};

}  // namespace corvane::qt
