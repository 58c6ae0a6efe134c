#include "qt/design_layout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <cmath>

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
  switch (look) {
    case Look::Plain:
    case Look::BlueButton:
    case Look::FaceButton:
    case Look::CheckOnly:
      break;
    case Look::MoveHandle:
      // Text in the window's text colour, which its window sets.
      widget->setCursor(Qt::SizeAllCursor);
      break;
    case Look::DarkList:
      SetColors(widget, Qt::black, MenuColor());
      break;
    case Look::PatternLabel:
      // Light text, to read on the dark pane the pattern sits on.
      SetTextColor(widget, MenuColor());
      break;
    case Look::SingleFileList:
      SetColors(widget, Qt::black, Qt::white);
      break;
    case Look::ChosenList:
      SetColors(widget, MenuTextColor(), MenuColor());
      break;
    case Look::WarningLabel:
      SetTextColor(widget, QColor(255, 0, 0));
      break;
  }
}

// A caption wider than its label is drawn narrower (a condensed face, then a
// smaller size, never below 7 points) rather than cut off: the design's widths were
// measured with a font narrower than most systems' sans-serif.
void FitCaption(QLabel* label) {
  const QString text = label->text();
  QFont font = label->font();
  const auto fits = [&](const QFont& candidate) {
    return QFontMetrics(candidate).horizontalAdvance(text) <= label->width();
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

int Pixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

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

QString AccessibleNameOf(const ControlDesign& control) {
  if (!control.caption.empty()) {
    QString caption = ToQString(control.caption);
    caption.remove(QLatin1Char('&'));
    return caption;
  }
  switch (control.kind) {
    case ControlKind::DriveList:
      return QStringLiteral("Drives");
    case ControlKind::FolderList:
      return QStringLiteral("Folders");
    case ControlKind::FileList:
      return QStringLiteral("Files");
    case ControlKind::ListBox:
      return QStringLiteral("Chosen files");
    case ControlKind::TextBox:
      return QStringLiteral("Text");
    default:
      return ToQString(control.name);
  }
}

void Place(QWidget* widget, const ControlDesign& control) {
  widget->setObjectName(ToQString(control.name));
  widget->setGeometry(PixelRect(control));
  if (control.font.points > 0) widget->setFont(DesignFont(control.font, widget->font()));
  widget->setAccessibleName(AccessibleNameOf(control));
  widget->setHidden(!control.visible);
  ApplyLook(widget, control.look);
  if (auto* label = qobject_cast<QLabel*>(widget)) FitCaption(label);
}

}  // namespace corvane::qt
