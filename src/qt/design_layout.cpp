// SPDX-License-Identifier: MIT
#include "qt/design_layout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "qt/system_colors.h"

namespace corvane::qt {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetColors(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
    palette.setColor(role, background);
  }
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  widget->setPalette(palette);
  // Native styles draw a closed combo box in the theme's colours whatever the
  // palette says; a style sheet holds them to the design.
  if (qobject_cast<QComboBox*>(widget)) {
    widget->setStyleSheet(QStringLiteral("QComboBox, QComboBox QAbstractItemView "
                                         "{ background-color: %1; color: %2; }")
                              .arg(background.name(), text.name()));
  }
}

void SetTextColor(QWidget* widget, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
}

void ApplyLook(QWidget* widget, Look look) {
  if (look == Look::MoveHandle) widget->setCursor(Qt::SizeAllCursor);
  const Colours colours = ColoursOf(look);
  if (colours.background && colours.text) {
    SetColors(widget, SystemColour(*colours.background), SystemColour(*colours.text));
  } else if (colours.text) {
    SetTextColor(widget, SystemColour(*colours.text));
  }
}

// A caption wider than the room it has (its label, up to a control standing over
// it) is drawn narrower (a condensed face, then a smaller size, never below 7
// points) rather than cut off or covered: the design's widths were measured with a
// font narrower than most systems' sans-serif.
void FitCaption(QLabel* label, int room) {
  const QString text = label->text();
  QFont font = label->font();
  const auto fits = [&](const QFont& candidate) {
    return QFontMetrics(candidate).horizontalAdvance(text) <= room;
  };
  if (text.isEmpty() || fits(font)) return;
  for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
    font.setStretch(stretch);
    if (fits(font)) break;
  }
  while (!fits(font) && font.pointSizeF() > 7.0) font.setPointSizeF(font.pointSizeF() - 0.25);
  label->setFont(font);
}

}  // namespace

QRect PixelRect(const ControlDesign& control) {
  return QRect(Pixels(control.left), Pixels(control.top), Pixels(control.width),
               Pixels(control.height));
}

QSize ClientSize(const WindowDesign& window) {
  return QSize(Pixels(window.clientWidth), Pixels(window.clientHeight));
}

QFont DesignFont(const FontDesign& font, const QFont& base) {
  if (font.points <= 0) return base;
  QFont designed(base);
  designed.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
  designed.setStyleHint(QFont::SansSerif);
  designed.setPointSizeF(font.points);
  designed.setBold(font.bold);
  return designed;
}

void Place(QWidget* widget, const WindowDesign& window, const ControlDesign& control) {
  widget->setObjectName(ToQString(control.name));
  widget->setGeometry(PixelRect(control));
  if (control.font.points > 0) widget->setFont(DesignFont(control.font, widget->font()));
  widget->setAccessibleName(QString::fromStdString(AccessibleName(window, control)));
  widget->setHidden(!control.visible);
  ApplyLook(widget, control.look);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    FitCaption(label, Pixels(control.left + CaptionRoom(window, control)) - Pixels(control.left));
  }
}

}  // namespace corvane::qt
