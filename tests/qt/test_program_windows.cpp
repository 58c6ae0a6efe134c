// SPDX-License-Identifier: MIT
// The four windows through the program: start, the splash, the view modes, the
// extension dialog and the help window, ending.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "qt/form1_window.h"
#include "qt/frm_ext_window.h"
#include "qt/frm_splash_window.h"
#include "qt/helpers/modal.h"
#include "qt/helpers/program.h"
#include "qt/helpers/widgets.h"
#include "qt/kewl_button.h"

using namespace corvane;

namespace {

// Fails with the button's name when the button is missing or hidden, so a click never silently
// misses. QVERIFY2 leaves only this helper; the caller goes on after the failure is recorded.
void Click(QWidget* parent, const char* name) {
  auto* button = qttest::Find<QAbstractButton>(parent, name);
  QVERIFY2(button, name);
  QVERIFY2(button->isVisible(), name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Runs an action from inside the application's event loop, as the program runs, and
// returns the loop's exit code, or -1 when the program did not leave it. (An exit
// also ends every later nested loop at once until the application's loop runs
// again, so this is the loop to leave.)
int ExitCodeOf(const std::function<void()>& action) {
  // The zero-delay timer runs the action only once exec has started the loop. The five-second
  // timer exits with -1, so a program that never leaves the loop cannot hang the test.
  QTimer::singleShot(0, action);
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  timeout.start(5000);
  return QCoreApplication::exec();
}

// Centred up to the frame, which the desktop adds around the client area only once
// the window is shown.
bool CentredOver(const QWidget* window, const QWidget* owner) {
  // Allows an offset up to the frame margin on each axis, or one pixel when the frame is thinner.
  // For example, with a left frame of 4, a horizontal offset of 4 passes. windowHandle() needs the
  // window to have been shown.
  const QPoint offset = window->geometry().center() - owner->geometry().center();
  const QMargins frame = window->windowHandle()->frameMargins();
  return qAbs(offset.x()) <= qMax(frame.left(), 1) && qAbs(offset.y()) <= qMax(frame.top(), 1);
}

}  // namespace

// Drives the splash, the main window, the extension dialog and the help window through a fresh
// qttest::Program per test.
class TestProgramWindows : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_ = std::make_unique<qttest::Program>(); }
  void cleanup() {
    program_.reset();
    // Destroys the windows queued by deleteLater now, before the next test builds its own program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The splash is 357 by 308, frameless and horizontally centred within a pixel. It stays up
  // through Escape, X and even Ctrl+Return, so no main window exists yet.
  void splashIsCentredBorderlessAndWaits() {
    program_->app.Start();
    qt::FrmSplashWindow* splash = program_->windows.splash();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(splash->size(), QSize(357, 308));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    // A window of its own, so that it has a taskbar entry and a place in Alt+Tab.
    QCOMPARE(splash->windowType(), Qt::Window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(splash->geometry().center().x() - screen.center().x()) <= 1);
    // Keys other than Enter and Space do nothing (those two: test_keyboard).
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_X);
    QTest::keyClick(splash, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(splash->isVisible());
    QVERIFY(!program_->windows.main());
  }

  void anyButtonOnTheSplashOpensTheMainWindow_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
  }
  // A press with any of the three buttons goes on, even with Shift held and near the splash's
  // lower-left corner. The main window then opens on the program's folder, listing its two files.
  void anyButtonOnTheSplashOpensTheMainWindow() {
    QFETCH(Qt::MouseButton, button);
    program_->MakeFiles(QString(), {"a.txt", "b.log"});
    program_->app.Start();
    qt::FrmSplashWindow* splash = program_->windows.splash();
    QTest::mousePress(splash, button, Qt::ShiftModifier, QPoint(3, 300));
    QVERIFY(!splash->isVisible());
    QVERIFY(program_->windows.main() && program_->main().isVisible());
    QCOMPARE(program_->controls().Dir1.Path(), program_->Native());
    QCOMPARE(program_->controls().lstdata.ListCount(), 2);
  }

  // Clicking the check box at (6, 6) turns on the multi mode: lstdata hides and the six multi-mode
  // controls show, with filData listing both files. A second click turns it back off.
  void checkBoxSwitchesTheModesAndBack() {
    program_->MakeFiles(QString(), {"one.txt", "two.txt"});
    qt::FrmMainWindow& main = program_->Open();
    MainControls& c = program_->controls();
    auto* box = qttest::Find<QCheckBox>(&main, "Check1");
    const QStringList multi{"filData",      "List1",        "KewlButtons3",
                            "KewlButtons4", "KewlButtons5", "KewlButtons6"};
    const auto shown = [&](const QString& name) {
      return qttest::Find<QWidget>(&main, name)->isVisible();
    };

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(c.Check1.Value(), 1);
    QVERIFY(!shown("lstdata"));
    for (const QString& name : multi) QVERIFY2(shown(name), qPrintable(name));
    QCOMPARE(c.filData.ListCount(), 2);

    // Its caption beside it is only a label: clicking it changes nothing.
    QTest::mouseClick(qttest::Find<QWidget>(&main, "Label2"), Qt::LeftButton);
    // A click on Label2 leaves the value unchanged, so the caption is not bound to the box.
    QCOMPARE(c.Check1.Value(), 1);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(c.Check1.Value(), 0);
    QVERIFY(shown("lstdata"));
    for (const QString& name : multi) QVERIFY2(!shown(name), qPrintable(name));
  }

  // X is clicked from inside the event loop because ending the program leaves that loop. The
  // QPointers turn null if a window is deleted, so the main window passes whether it is gone or
  // only hidden.
  void xEndsTheProgramWithEveryWindow() {
    program_->Open();
    Click(&program_->main(), "KewlButtons7");  // "Help"
    QVERIFY(program_->windows.help()->isVisible());
    QPointer<QWidget> main = &program_->main();
    QPointer<QWidget> help = program_->windows.help();
    QPointer<QWidget> splash = program_->windows.splash();

    const int code = ExitCodeOf([&] { Click(main, "KewlButtons1"); });
    QCOMPARE(code, 0);
    QVERIFY(program_->app.Ended());
    QVERIFY(program_->windows.ended());
    QVERIFY(!main || !main->isVisible());
    QVERIFY(!help->isVisible());
    QVERIFY(!splash->isVisible());
    QVERIFY(!program_->windows.main());
  }

  // Closing the window ends the program with code 0. Once the deferred deletes are flushed, the
  // QPointer is null, so the window was deleted rather than only hidden.
  void closingTheMainWindowFromOutsideEndsTheProgram() {
    QPointer<QWidget> main = &program_->Open();
    const int code = ExitCodeOf([&] { main->close(); });
    QCOMPARE(code, 0);
    QVERIFY(program_->app.Ended());
    QVERIFY(!program_->windows.main());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!main);
  }

  // The window follows the model cursor, not the event's local point, measured from where the
  // press happened. Pressed at (400, 300), a cursor at (430, 290) moves it (30, -10) and one at
  // (420, 310) moves it (20, 10) from the start. The moves do not add up.
  void draggingMoveCarriesTheWindow() {
    qt::FrmMainWindow& main = program_->Open();
    QWidget* handle = qttest::Find<QWidget>(&main, "lblMove");
    const QPoint start = main.pos();
    model::ModelCursor& cursor = program_->svc.cursor;
    cursor.position = {400, 300};
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    cursor.position = {430, 290};
    QTest::mouseMove(handle, QPoint(35, -5));
    QCOMPARE(main.pos(), start + QPoint(30, -10));
    cursor.position = {420, 310};
    QTest::mouseMove(handle, QPoint(25, 15));
    QCOMPARE(main.pos(), start + QPoint(20, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(25, 15));
    // A right-button drag moves nothing.
    QTest::mousePress(handle, Qt::RightButton, {}, QPoint(5, 5));
    cursor.position = {500, 500};
    QTest::mouseMove(handle, QPoint(85, 195));
    QCOMPARE(main.pos(), start + QPoint(20, 10));
    QTest::mouseRelease(handle, Qt::RightButton);
    QCOMPARE(main.size(), QSize(575, 359));
  }

  // "-" minimises the window, and Show for frmMain brings it back from the minimised state.
  void minusMinimisesAndShowBringsItBack() {
    qt::FrmMainWindow& main = program_->Open();
    Click(&main, "KewlButtons2");
    QVERIFY(main.isMinimized());
    program_->windows.Show(WindowName::frmMain);
    QVERIFY(!main.isMinimized());
  }

  // The dialog is a fixed 269 by 77 tool window with no minimise or maximise button, filled with
  // its own colour and centred over the main window. Its red Label2 runs past the right edge.
  void extensionDialogLayoutAndFocus() {
    qt::FrmMainWindow& main = program_->Open();
    Click(&main, "cmdAdd");
    qt::FrmExtWindow* ext = program_->windows.ext();
    QVERIFY(ext && ext->isVisible());
    QCOMPARE(ext->size(), QSize(269, 77));
    QCOMPARE(ext->windowTitle(), QStringLiteral("Extension"));
    QCOMPARE(ext->windowType(), Qt::Tool);
    QVERIFY(!(ext->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(ext->minimumSize(), ext->maximumSize());
    QVERIFY(ext->autoFillBackground());
    QCOMPARE(ext->palette().color(QPalette::Window), QColor(191, 205, 219));
    QVERIFY(CentredOver(ext, &main));
    QWidget* tip = qttest::Find<QWidget>(ext, "Label2");
    QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(tip->geometry().right() > ext->width());
    auto* text = qttest::Find<QLineEdit>(ext, "txtExtExt");
    // When no window is active, the application's focus widget is null, so the dialog's own
    // remembered focus widget is compared instead.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : ext->focusWidget(), text);
    QVERIFY(text->maxLength() > 1000000);
    // Enter in the text box is "OK": with nothing typed, "OK" says so and the
    // dialog stays.
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(ext->isVisible());
    QCOMPARE(program_->svc.messages.shown.size(), std::size_t(1));
  }

  // Typing txt and pressing OK sets lblExt to "*.txt", leaving one of the files a.txt and b.log.
  // ext() is null at once, but the window itself goes only when the deferred deletes are flushed.
  void okDestroysTheDialogFromItsOwnHandler() {
    program_->MakeFiles(QString(), {"a.txt", "b.log"});
    qt::FrmMainWindow& main = program_->Open();
    Click(&main, "cmdAdd");
    QPointer<qt::FrmExtWindow> ext = program_->windows.ext();
    QTest::keyClicks(qttest::Find<QLineEdit>(ext, "txtExtExt"), "txt");
    Click(ext, "KewlButtons2");  // "OK"
    QVERIFY(!program_->windows.ext());
    QVERIFY(!ext->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ext);
    QCOMPARE(program_->controls().lblExt.Caption(), std::string("*.txt"));
    QCOMPARE(program_->controls().lstdata.ListCount(), 1);

    Click(&main, "cmdAdd");  // a fresh dialog, its text box empty
    QVERIFY(program_->windows.ext());
    QCOMPARE(qttest::Find<QLineEdit>(program_->windows.ext(), "txtExtExt")->text(), QString());
  }

  // The close box drops the typed "doc": lblExt keeps "*.*", the dialog no longer exists, and the
  // main window stays up.
  void extensionCloseBoxDestroysTheDialog() {
    qt::FrmMainWindow& main = program_->Open();
    Click(&main, "cmdAdd");
    QPointer<qt::FrmExtWindow> ext = program_->windows.ext();
    QTest::keyClicks(qttest::Find<QLineEdit>(ext, "txtExtExt"), "doc");
    ext->close();
    QVERIFY(!program_->windows.ext());
    QVERIFY(!program_->app.Exists(WindowName::frmExt));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ext);
    QCOMPARE(program_->controls().lblExt.Caption(), std::string("*.*"));
    QVERIFY(main.isVisible());
  }

  // Two Help presses give one 592 by 315 tool window, centred over the main window, with editable
  // text that wraps and always shows its vertical scroll bar.
  void helpWindowShowsTheHelpTextAndHidesOnAClick() {
    qt::FrmMainWindow& main = program_->Open();
    Click(&main, "KewlButtons7");
    Click(&main, "KewlButtons7");
    qt::Form1Window* help = program_->windows.help();
    QCOMPARE(help->size(), QSize(592, 315));
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help->windowType(), Qt::Tool);
    QCOMPARE(program_->windows.help(), help);  // one window for two presses
    QVERIFY(CentredOver(help, &main));
    auto* text = qttest::Find<QPlainTextEdit>(help, "Text1");
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const std::string shown = help->controls().Text1.Text();
    // rfind from position 0 returns 0 only when the text starts with the given string.
    QVERIFY(shown.rfind("Corvane\r\n", 0) == 0);
    QVERIFY(shown.find("Typical Scenario") != std::string::npos);

    text->appendPlainText(QStringLiteral("my note"));
    // A click in the text hides the window without destroying it, so a note typed there is still
    // present when Help is pressed again.
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    Click(&main, "KewlButtons7");
    QVERIFY(help->isVisible());
    QVERIFY(text->toPlainText().endsWith(QStringLiteral("my note")));

    // Its close box destroys it: the next "Help" shows the help text afresh.
    help->close();
    QVERIFY(!program_->windows.help());
    QVERIFY(!program_->app.Exists(WindowName::Form1));
    Click(&main, "KewlButtons7");
    QVERIFY(program_->windows.help() && program_->windows.help()->isVisible());
    QVERIFY(!qttest::Find<QPlainTextEdit>(program_->windows.help(), "Text1")
                 ->toPlainText()
                 .endsWith(QStringLiteral("my note")));
  }

 private:
  std::unique_ptr<qttest::Program> program_;
};

QTEST_MAIN(TestProgramWindows)
#include "test_program_windows.moc"
