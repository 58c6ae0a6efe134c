// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "controls/text_box.h"

class QLineEdit;
class QPlainTextEdit;

namespace corvane::qt {

// corvane::TextBox over a single-line QLineEdit or a multi-line QPlainTextEdit.
// Click for a mouse press in it. A multi-line box reads back its line breaks as
// CR LF, the way its text was given.
class QtTextBox : public QObject, public TextBox {
 public:
  explicit QtTextBox(QLineEdit* line);
  explicit QtTextBox(QPlainTextEdit* text);
  std::string Text() const override;
  void setText(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QObject* pressTarget_ = nullptr;
};

}  // namespace corvane::qt
