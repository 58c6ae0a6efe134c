// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

namespace corvane::qt {

// A check box that can show the greyed state when the program sets it, but whose
// clicks only ever tick or clear it: a click on a greyed box ticks it.
class TwoStateCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit TwoStateCheckBox(QWidget* parent = nullptr);
  TwoStateCheckBox(const QString& text, QWidget* parent);

 protected:
  void nextCheckState() override;
  // Only the box is drawn, and the focus rectangle goes round it: the caption is cut
  // off by the box's width (the label beside it is what the user reads), and a focus
  // rectangle on the cut caption would not show.
  void paintEvent(QPaintEvent* event) override;

 private:
  // Gives screen readers a toggle action that clicks.
  static void InstallAccessibility();
};

}  // namespace corvane::qt
