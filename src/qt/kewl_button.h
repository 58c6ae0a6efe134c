// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace corvane::qt {

// The program's owner-drawn push button, in one of two looks: "blue" (a blue face
// with a raised bevel and white text) and "face" (the classic button face with black
// text that greys under the mouse). A '&' in the caption marks an access key, which
// acts with Alt and is not drawn.
class KewlButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Style { Blue, Face };

  explicit KewlButton(Style style, QWidget* parent = nullptr);

  Style look() const { return style_; }
  // The colour the face is painted in now: the hover colour under the mouse.
  QColor faceColor() const;
  QColor textColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Style style_;
};

}  // namespace corvane::qt
