// SPDX-License-Identifier: MIT
#include "qt/two_state_check_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvane::qt {

namespace {

// The box to a screen reader. Qt's own interface toggles a check box without the
// click a user gives it, so the program would not hear of the change (the mode
// would not switch): here the toggle action clicks, as the mouse and Space do.
class AccessibleCheckBox : public QAccessibleWidget {
 public:
  explicit AccessibleCheckBox(TwoStateCheckBox* box)
      : QAccessibleWidget(box, QAccessible::CheckBox) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->checkState() == Qt::Checked;
    state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
    return state;
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << toggleAction();
  }
  void doAction(const QString& actionName) override {
    if (actionName == toggleAction() || actionName == pressAction()) {
      if (box()->isEnabled()) box()->click();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }
  QStringList keyBindingsForAction(const QString& actionName) const override {
    if (actionName == toggleAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
  }

 private:
  TwoStateCheckBox* box() const { return static_cast<TwoStateCheckBox*>(widget()); }
};

QAccessibleInterface* CheckBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("corvane::qt::TwoStateCheckBox") && object &&
      object->isWidgetType()) {
    return new AccessibleCheckBox(static_cast<TwoStateCheckBox*>(object));
  }
  return nullptr;
}

}  // namespace

TwoStateCheckBox::TwoStateCheckBox(QWidget* parent) : QCheckBox(parent) {
  InstallAccessibility();
}

TwoStateCheckBox::TwoStateCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  InstallAccessibility();
}

void TwoStateCheckBox::InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(CheckBoxFactory);
    return true;
  }();
  (void)installed;
}

void TwoStateCheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TwoStateCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace corvane::qt
