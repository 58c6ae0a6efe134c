// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

#include "ui/design.h"

class QWidget;

namespace corvane::qt {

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
