// SPDX-License-Identifier: MIT
// The small controls: the owner-drawn button, labels' mouse events, the check box,
// the text boxes and the drive list.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

#include <optional>

#include "controls/failure_styles.h"
#include "qt/helpers/guards.h"
#include "qt/kewl_button.h"
#include "qt/qt_button.h"
#include "qt/qt_check_box.h"
#include "qt/qt_diagnostics.h"
#include "qt/qt_drive_list.h"
#include "qt/qt_label.h"
#include "qt/qt_text_box.h"
#include "qt/two_state_check_box.h"

using namespace corvane;
using qt::KewlButton;

namespace {

// The arguments of one mouse handler call: button code, shift code and position.
struct MouseCall {
  int button, shift;
  float x, y;
};

// grab renders the widget to a pixmap, so it works on widgets that were never shown.
QColor PixelAt(QWidget* widget, QPoint at) {
  return widget->grab().toImage().pixelColor(at);
}

}  // namespace

class TestControls : public QObject {
  Q_OBJECT

 private slots:
  // Left click raises one Click, a right click none, and Space on the focused button raises one
  // more.
  void buttonRaisesOneClickPerClick() {
    QWidget window;
    auto* widget = new KewlButton(KewlButton::Style::Blue, &window);
    widget->setGeometry(0, 0, 80, 20);
    qt::QtButton button(widget);
    int clicks = 0;
    button.Click = [&] { ++clicks; };
    window.show();
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QTest::mouseClick(widget, Qt::RightButton);
    QCOMPARE(clicks, 1);
    QTest::keyClick(widget, Qt::Key_Space);
    QCOMPARE(clicks, 2);
  }

  // A skipped failure is a debug message of the program's category, off by default;
  // one that no handler caught is a warning, and the control goes on working.
  void failuresLeaveATraceUnderTheProgramsCategory() {
    // The category starts off; the filter rules turn its debug output on for the skipped failure
    // and are cleared after.
    QVERIFY(!qt::lcCorvane().isDebugEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.debug=true"));
    qt::QtDiagnostics log;
    QTest::ignoreMessage(QtDebugMsg, "a step failed and was skipped: Path not found");
    // ResumeNext runs the step, catches its Failure, logs it as a debug message and goes on.
    ResumeNext(log, [] { throw Failure("Path not found"); });
    QLoggingCategory::setFilterRules(QString());

    QWidget window;
    auto* widget = new KewlButton(KewlButton::Style::Face, &window);
    widget->setGeometry(0, 0, 80, 20);
    qt::QtButton button(widget);
    int clicks = 0;
    // The handler throws on every click. The warning is expected once per click, and a count of 2
    // shows the button still raises Click after a failure.
    button.Click = [&] {
      ++clicks;
      throw Failure("Disk full");
    };
    window.show();
    QTest::ignoreMessage(QtWarningMsg, "an event handler failed: Disk full");
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::ignoreMessage(QtWarningMsg, "an event handler failed: Disk full");
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(clicks, 2);
  }

  // The window is never shown, so Qt would call the widget not visible; Visible still reports the
  // value it was set to, and setVisible(false) leaves the widget hidden.
  void buttonVisibleIsItsOwnSetting() {
    QWidget window;  // never shown
    qt::QtButton button(new KewlButton(KewlButton::Style::Face, &window));
    QVERIFY(button.Visible());
    button.setVisible(false);
    QVERIFY(!button.Visible());
    QVERIFY(button.widget()->isHidden());
  }

  // "&>" makes ">" the access key. QTRY_COMPARE waits for the shortcut's click to arrive; once the
  // button is hidden, 200 ms pass with no new click.
  void accessKeyActsWithAltAndOnlyWhileShown() {
    QWidget window;
    auto* widget = new KewlButton(KewlButton::Style::Face, &window);
    widget->setText(QStringLiteral("&>"));
    widget->setGeometry(0, 0, 25, 21);
    qt::QtButton button(widget);
    int clicks = 0;
    button.Click = [&] { ++clicks; };
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Greater, Qt::AltModifier);
    QTRY_COMPARE(clicks, 1);
    button.setVisible(false);
    QTest::keyClick(&window, Qt::Key_Greater, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(clicks, 1);
  }

  // Each style's face at rest, its text colour, and its face under the mouse; for Blue, the face
  // stays the same under the mouse.
  void stylesPaintTheirColours_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("hover");
    QTest::newRow("blue") << int(KewlButton::Style::Blue) << QColor(0, 0, 255)
                          << QColor(255, 255, 255) << QColor(0, 0, 255);
    QTest::newRow("face") << int(KewlButton::Style::Face) << QColor(236, 233, 216)
                          << QColor(0, 0, 0) << QColor(192, 192, 192);
  }
  void stylesPaintTheirColours() {
    QFETCH(int, style);
    QFETCH(QColor, face);
    QFETCH(QColor, text);
    QFETCH(QColor, hover);
    KewlButton button(static_cast<KewlButton::Style>(style));
    button.setText(QStringLiteral("&<"));
    button.resize(40, 24);
    // (6, 6) lies on the face, clear of the caption's ink.
    QCOMPARE(PixelAt(&button, QPoint(6, 6)), face);
    QCOMPARE(button.textColor(), text);
    // Setting WA_UnderMouse stands the button under the mouse without moving it.
    button.setAttribute(Qt::WA_UnderMouse, true);
    QCOMPARE(button.faceColor(), hover);
    QCOMPARE(PixelAt(&button, QPoint(6, 6)), hover);
  }

  void accessKeyMarkIsNotDrawn() {
    // "&<" must paint exactly as "<" does.
    KewlButton marked(KewlButton::Style::Face);
    KewlButton plain(KewlButton::Style::Face);
    marked.setText(QStringLiteral("&<"));
    plain.setText(QStringLiteral("<"));
    // Both get the same size, or the two grabs could not compare equal.
    marked.resize(25, 21);
    plain.resize(25, 21);
    QCOMPARE(marked.grab().toImage(), plain.grab().toImage());
  }

  // Button codes are 1 left, 2 right, 4 middle. Shift codes add 1 for Shift, 2 for Ctrl and 4 for
  // Alt, so Ctrl with Alt gives 6.
  void labelMouseEventsCarryTheCodes_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0;
    QTest::newRow("right shift") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2
                                 << 1;
    QTest::newRow("middle ctrl alt")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << 4
        << 6;
  }
  void labelMouseEventsCarryTheCodes() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    QLabel widget(QStringLiteral("Move"));
    widget.resize(45, 16);
    qt::QtLabel label(&widget);
    std::vector<MouseCall> downs, moves;
    label.MouseDown = [&](int b, int s, float x, float y) { downs.push_back({b, s, x, y}); };
    label.MouseMove = [&](int b, int s, float x, float y) { moves.push_back({b, s, x, y}); };
    // Pressing at (4, 2) pixels gives (60, 30) twips, at 15 twips a pixel; the move to (10, 5)
    // gives x = 150.
    QTest::mousePress(&widget, button, modifiers, QPoint(4, 2));
    QTest::mouseMove(&widget, QPoint(10, 5));
    QTest::mouseRelease(&widget, button, modifiers, QPoint(10, 5));
    QCOMPARE(downs.size(), std::size_t(1));
    QCOMPARE(downs[0].button, code);
    QCOMPARE(downs[0].shift, shift);
    QCOMPARE(downs[0].x, 4 * 15.0f);  // twips, at 96 dots per inch
    QCOMPARE(downs[0].y, 2 * 15.0f);
    QCOMPARE(moves.size(), std::size_t(1));
    QCOMPARE(moves[0].button, code);  // the set of buttons held
    QCOMPARE(moves[0].x, 10 * 15.0f);
  }

  // With left and right held the move carries 1 + 2 = 3; after the right button is released it
  // carries 1.
  void labelMoveCarriesEveryButtonHeld() {
    QLabel widget(QStringLiteral("Move"));
    qt::QtLabel label(&widget);
    int held = -1;
    label.MouseMove = [&](int b, int, float, float) { held = b; };
    QTest::mousePress(&widget, Qt::LeftButton);
    QTest::mousePress(&widget, Qt::RightButton);
    QTest::mouseMove(&widget, QPoint(3, 3));
    QCOMPARE(held, 3);
    QTest::mouseRelease(&widget, Qt::RightButton);
    QTest::mouseMove(&widget, QPoint(4, 4));
    QCOMPARE(held, 1);
    QTest::mouseRelease(&widget, Qt::LeftButton);
  }

  // The caption goes in and comes out as UTF-8 bytes, while the widget holds the decoded text.
  void labelCaptionRoundTrips() {
    QLabel widget;
    qt::QtLabel label(&widget);
    label.setCaption("*.t\xc3\xa9xt");
    QCOMPARE(label.Caption(), std::string("*.t\xc3\xa9xt"));
    QCOMPARE(widget.text(), QStringLiteral("*.t\u00e9xt"));
  }

  // setValue never raises Click; only user clicks do, and each one reports the new value.
  // setValue(2) gives the partly checked state, and the three clicks after it give 1, 0, 1.
  void checkBoxClickOnlyForTheUser() {
    QWidget window;
    auto* widget = new qt::TwoStateCheckBox(QStringLiteral("Check1"), &window);
    widget->resize(13, 13);
    qt::QtCheckBox box(widget);
    std::vector<int> seen;
    box.Click = [&] { seen.push_back(box.Value()); };
    window.show();
    box.setValue(1);
    box.setValue(0);
    QVERIFY(seen.empty());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(seen, (std::vector<int>{1, 0}));
    box.setValue(2);
    QCOMPARE(box.Value(), 2);
    QCOMPARE(widget->checkState(), Qt::PartiallyChecked);
    // A click never produces the greyed state: from greyed it ticks.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(seen, (std::vector<int>{1, 0, 1, 0, 1}));
  }

  void singleLineTextBox() {
    QLineEdit widget;
    // QLineEdit cuts text to its maximum length, so without raising it the 40000 characters would
    // not round-trip.
    widget.setMaxLength(INT_MAX);
    qt::QtTextBox box(&widget);
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    const std::string longText(40000, 'x');  // past the usual 32767 limit
    box.setText(longText);
    QCOMPARE(box.Text(), longText);
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(clicks, 1);
  }

  // The widget holds the text with LF line ends, while Text gives back the CR LF the box was set
  // with. Clicks count on the viewport, where the text is drawn.
  void multiLineTextBoxKeepsCrLfAndClicksOnItsText() {
    QPlainTextEdit widget;
    qt::QtTextBox box(&widget);
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    box.setText("Corvane\r\n\r\n1.\tOne\r\n");
    QCOMPARE(widget.toPlainText(), QStringLiteral("Corvane\n\n1.\tOne\n"));
    QCOMPARE(box.Text(), std::string("Corvane\r\n\r\n1.\tOne\r\n"));
    QTest::mouseClick(widget.viewport(), Qt::LeftButton);
    QCOMPARE(clicks, 1);
  }

  // The list is built while d's folder is current, so it starts on d; the guard then ends and
  // restores the folder. Key_Up moves to row 0, c, and raises Change once; activating row 0 again
  // leaves the drive as it is and raises nothing.
  void driveListStartsOnTheCurrentDriveAndReportsOtherPicks() {
    QTemporaryDir first, second;
    // Held in an optional so the guard can end before the checks.
    std::optional<qttest::CurrentFolderGuard> folder(second.path());
    const paths::DriveMap drives({{'c', QDir(first.path()).canonicalPath().toStdString()},
                                  {'d', QDir(second.path()).canonicalPath().toStdString()}});
    QComboBox widget;
    qt::QtDriveList list(&widget, drives);
    folder.reset();
    QCOMPARE(widget.count(), 2);
    QCOMPARE(list.Drive(), drives.drives()[1].text());
    QCOMPARE(list.Drive()[0], 'd');
    int changes = 0;
    list.Change = [&] { ++changes; };
    widget.show();
    QTest::keyClick(&widget, Qt::Key_Up);  // the user picks c:
    QCOMPARE(changes, 1);
    QCOMPARE(list.Drive()[0], 'c');
    emit widget.activated(0);  // the same drive again: no change
    QCOMPARE(changes, 1);
  }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
