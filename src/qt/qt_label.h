// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "controls/label.h"

class QLabel;

namespace corvane::qt {

// corvane::Label over a QLabel. MouseDown for a press and MouseMove for every move
// over it (or, with a button held, anywhere until the release).
class QtLabel : public QObject, public Label {
 public:
  explicit QtLabel(QLabel* label);
  std::string Caption() const override;
  void setCaption(const std::string& caption) override;
  QLabel* widget() const { return label_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace corvane::qt
