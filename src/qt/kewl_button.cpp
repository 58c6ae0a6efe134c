// SPDX-License-Identifier: MIT
#include "qt/kewl_button.h"

#include <QPainter>
#include <utility>

namespace corvane::qt {

namespace {

struct Colors {
  QColor face;   // the face at rest
  QColor mouse;  // the face under the mouse
  QColor text;
  QColor light;  // bevel, lit edges
  QColor dark;   // bevel, shaded edges
};

const Colors& ColorsOf(KewlButton::Style style) {
  // The blue face is saturated, so white text reads best on it; the bevel is drawn
  // in lighter and darker blues to give it the raised look.
  static const Colors blue{QColor(0, 0, 255), QColor(0, 0, 255), QColor(255, 255, 255),
                           QColor(128, 128, 255), QColor(0, 0, 128)};
  static const Colors face{QColor(236, 233, 216), QColor(192, 192, 192), QColor(0, 0, 0),
                           QColor(255, 255, 255), QColor(128, 128, 128)};
  return style == KewlButton::Style::Blue ? blue : face;
}

}  // namespace

KewlButton::KewlButton(Style style, QWidget* parent) : QAbstractButton(parent), style_(style) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
}

QColor KewlButton::faceColor() const {
  const Colors& colors = ColorsOf(style_);
  return underMouse() ? colors.mouse : colors.face;
}

QColor KewlButton::textColor() const {
  return ColorsOf(style_).text;
}

QSize KewlButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const QSize text = metrics.size(Qt::TextShowMnemonic, this->text());
  return QSize(text.width() + 16, text.height() + 8);
}

QSize KewlButton::minimumSizeHint() const {
  return sizeHint();
}

void KewlButton::paintEvent(QPaintEvent*) {
  const Colors& colors = ColorsOf(style_);
  const bool down = isDown();
  const bool hover = underMouse();
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, faceColor());

  // The bevel: lit top and left edges, shaded bottom and right ones, swapped while
  // pressed. The blue look has a double bevel, brighter under the mouse.
  QColor lit = colors.light;
  QColor shade = colors.dark;
  if (style_ == Style::Blue && hover) lit = lit.lighter(125);
  if (down) std::swap(lit, shade);
  const int depth = style_ == Style::Blue ? 2 : 1;
  for (int i = 0; i < depth; ++i) {
    const QRect edge = area.adjusted(i, i, -i - 1, -i - 1);
    painter.setPen(lit);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(shade);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
  }

  QRect textArea = area;
  if (down) textArea.translate(1, 1);
  // The access key is not underlined: an underlined ">" reads as "greater or equal".
  painter.setFont(font());
  painter.setPen(colors.text);
  painter.drawText(textArea, Qt::AlignCenter | Qt::TextHideMnemonic, text());

  if (hasFocus()) {
    QPen dotted(colors.text, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(depth + 1, depth + 1, -depth - 2, -depth - 2));
  }
}

}  // namespace corvane::qt
