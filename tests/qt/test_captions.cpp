// SPDX-License-Identifier: MIT
// Every caption the windows draw fits the room its design gives it: the ink of the
// text within the box (labels up to a control that stands over them from the right),
// in the font the window really draws it with. CTest runs it at 96 dots per inch and
// again scaled to 144 (QT_SCALE_FACTOR=1.5), where the text is measured in device
// pixels. The design's own overlap, the tip label's box past the dialog's edge, is
// not a caption running out of its box and stays.
#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/helpers/program.h"
#include "qt/helpers/widgets.h"
#include "ui/design.h"

using namespace corvane;

namespace {

QString Drawn(std::string_view caption) {
  QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  text.remove(QLatin1Char('&'));
  return text;
}

// The room and the ink, in device pixels.
struct Extent {
  double roomWidth, roomHeight, inkWidth, inkHeight;
};

Extent Measure(const WindowDesign& window, const ControlDesign& row, const QWidget* widget,
               double ratio) {
  QFont font = widget->font();
  font.setPointSizeF(font.pointSizeF() * ratio);
  const QFontMetricsF metrics(font);
  const QString text = Drawn(row.caption);
  // A button's face keeps a bevel on each side.
  const double inset = qobject_cast<const QAbstractButton*>(widget) ? 2 * 2 : 0;
  const double room = Pixels(row.left + CaptionRoom(window, row)) - Pixels(row.left);
  return {(room - inset) * ratio, (Pixels(row.height) - inset) * ratio,
          metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).height()};
}

}  // namespace

class TestCaptions : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_ = std::make_unique<qttest::Program>(); }
  void cleanup() { program_.reset(); }

  void everyCaptionFitsItsRoom_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const WindowDesign* design : {&frmMainDesign(), &frmExtDesign()}) {
      for (const ControlDesign& row : design->controls) {
        // Check1's own caption is cut off by design and not drawn: Label2 is its caption.
        if (row.caption.empty() || row.name == "Check1") continue;
        if (row.kind != ControlKind::Button && row.kind != ControlKind::Label) continue;
        const QString name = Drawn(design->name) + QLatin1Char('.') + Drawn(row.name);
        QTest::newRow(name.toUtf8().constData()) << Drawn(design->name) << Drawn(row.name);
      }
    }
  }
  void everyCaptionFitsItsRoom() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    qt::FrmMainWindow& main = program_->Open();
    QWidget* shown = &main;
    const WindowDesign* design = &frmMainDesign();
    if (window == QLatin1String("frmExt")) {
      qttest::Click(&main, "cmdAdd");
      QVERIFY(program_->windows.ext());
      shown = program_->windows.ext();
      design = &frmExtDesign();
    }
    // The scale the run asks for must be the one the window has, or this measures
    // nothing of it.
    const double ratio = shown->devicePixelRatioF();
    const double asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    QCOMPARE(ratio, asked);
    const ControlDesign& row = design->control(control.toStdString());
    const Extent extent = Measure(*design, row, qttest::Find(shown, control), ratio);
    QVERIFY2(extent.inkWidth <= extent.roomWidth,
             qPrintable(QStringLiteral("\"%1\" is %2 px wide in %3 px")
                            .arg(Drawn(row.caption))
                            .arg(extent.inkWidth)
                            .arg(extent.roomWidth)));
    QVERIFY2(extent.inkHeight <= extent.roomHeight,
             qPrintable(QStringLiteral("\"%1\" is %2 px high in %3 px")
                            .arg(Drawn(row.caption))
                            .arg(extent.inkHeight)
                            .arg(extent.roomHeight)));
  }

  // The check box draws its box alone, and its focus shows on that box: the focus
  // rectangle of a check box goes round its caption, which the box's width cuts off.
  void checkBoxFocusShowsOnTheBox() {
    qt::FrmMainWindow& main = program_->Open();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* box = qttest::Find<QAbstractButton>(&main, "Check1");
    const auto drawn = [box] {
      QImage image(box->size(), QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      box->render(&image);
      return image;
    };
    QWidget* before = qttest::Find(&main, "cmdCreate");  // the box's place is after it
    before->setFocus(Qt::TabFocusReason);
    const QImage unfocused = drawn();
    QTest::keyClick(before, Qt::Key_Tab);  // the focus shows after a key moved it
    QVERIFY(box->hasFocus());
    QVERIFY2(drawn() != unfocused, "the focus does not show on the box");
  }

 private:
  std::unique_ptr<qttest::Program> program_;
};

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
