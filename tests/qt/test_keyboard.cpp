// SPDX-License-Identifier: MIT
// The keyboard in the Qt windows: the whole Tab cycle of each window, forwards and
// backwards, in the design tables' order; labels and hidden controls never take the
// focus. The Win32 windows are held to the same cycles. Then the keys the program
// binds (the splash, Enter on buttons, the dialogs' Enter and Esc, Delete in the
// chosen list), and the whole way from the splash to a written list with no mouse.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "qt/form1_window.h"
#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/helpers/modal.h"
#include "qt/helpers/program.h"
#include "qt/helpers/widgets.h"

using namespace corvane;

namespace {

const QStringList kSingleMode{"cmdAdd",  "KewlButtons1", "KewlButtons2", "drvList",     "Dir1",
                              "lstdata", "cmdCreate",    "Check1",       "KewlButtons7"};
const QStringList kMultiMode{"cmdAdd",       "KewlButtons1", "KewlButtons2", "drvList",
                             "Dir1",         "cmdCreate",    "KewlButtons3", "List1",
                             "Check1",       "filData",      "KewlButtons4", "KewlButtons5",
                             "KewlButtons6", "KewlButtons7"};
const QStringList kExtension{"txtExtExt", "KewlButtons1", "KewlButtons2"};

// The design name of the control holding the focus (or holding the widget that does,
// as a list view holds its viewport).
QString Focused(const QWidget* window) {
  for (QWidget* at = QApplication::focusWidget(); at && at != window; at = at->parentWidget()) {
    if (at->parentWidget() == window) return at->objectName();
  }
  return QStringLiteral("<none>");
}

QStringList Presses(const QWidget* window, int count, bool backwards) {
  QStringList names;
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    names << Focused(window);
  }
  return names;
}

// From the first control: Tab once round, then Shift+Tab once round back.
void ExpectTabCycle(QWidget* window, const QStringList& cycle) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  qttest::Find(window, cycle.front())->setFocus(Qt::TabFocusReason);
  QCOMPARE(Focused(window), cycle.front());
  QStringList forward = cycle.mid(1);
  forward << cycle.front();
  QCOMPARE(Presses(window, static_cast<int>(cycle.size()), false), forward);
  QStringList backward;
  for (qsizetype i = cycle.size() - 1; i >= 0; --i) backward << cycle[i];
  QCOMPARE(Presses(window, static_cast<int>(cycle.size()), true), backward);
}

// Tab until the named control has the focus; fails after a whole round.
void TabTo(QWidget* window, const QString& name) {
  for (int i = 0; i < 40 && Focused(window) != name; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(Focused(window), name);
}

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focused = QApplication::focusWidget();
  QVERIFY(focused);
  QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
}

// Counts every mouse event the application sees.
class MouseCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        ++count;
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

class TestKeyboard : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_ = std::make_unique<qttest::Program>(); }
  void cleanup() { program_.reset(); }

  void tabVisitsTheMainWindowInTheTablesOrder_data() {
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("single mode") << false << kSingleMode;
    QTest::newRow("multi mode") << true << kMultiMode;
  }
  void tabVisitsTheMainWindowInTheTablesOrder() {
    QFETCH(bool, multi);
    QFETCH(QStringList, cycle);
    qt::FrmMainWindow& main = program_->Open();
    if (multi) {
      auto* box = qttest::Find<QCheckBox>(&main, "Check1");
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      QCOMPARE(program_->controls().Check1.Value(), 1);
    }
    ExpectTabCycle(&main, cycle);
  }

  void tabVisitsTheExtensionDialogInTheTablesOrder() {
    qt::FrmMainWindow& main = program_->Open();
    qttest::Click(&main, "cmdAdd");
    QWidget* ext = program_->windows.ext();
    QVERIFY(ext);
    QTRY_VERIFY(ext->isVisible());
    ExpectTabCycle(ext, kExtension);
  }

  // Enter and Space go on from the splash, as a press of the mouse does; other
  // keys do nothing. The splash has a taskbar entry: a plain frameless window, not a
  // splash screen or tool window.
  void splashGoesOnByEnterOrSpaceOnly_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("A") << int(Qt::Key_A) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
  }
  void splashGoesOnByEnterOrSpaceOnly() {
    QFETCH(int, key);
    QFETCH(bool, goesOn);
    program_->app.Start();
    qt::FrmSplashWindow* splash = program_->windows.splash();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowType(), Qt::Window);
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(splash, static_cast<Qt::Key>(key));
    QCOMPARE(program_->windows.main() != nullptr, goesOn);
    QCOMPARE(splash->isVisible(), !goesOn);
  }

  // A screen reader's view of the splash: its name says how to go on, and its
  // "press" action goes on.
  void splashIsPressedThroughAccessibility() {
    program_->app.Start();
    qt::FrmSplashWindow* splash = program_->windows.splash();
    QVERIFY(splash->accessibleName().contains(QStringLiteral("Enter")));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(splash);
    QVERIFY(face);
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(program_->windows.main() && program_->windows.main()->isVisible());
    QVERIFY(!splash->isVisible());
  }

  // Enter on a focused button presses it, as Space does.
  void enterPressesTheFocusedButton() {
    qt::FrmMainWindow& main = program_->Open();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    qttest::Find(&main, "KewlButtons7")->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    QVERIFY(program_->windows.help());
    QTRY_VERIFY(program_->windows.help()->isVisible());
  }

  // In the extension dialog Enter is "OK" and Esc is "Cancel"; on a focused button
  // Enter presses that button. Esc closes Help.
  void dialogKeys() {
    qt::FrmMainWindow& main = program_->Open();
    const auto openExt = [&] {
      qttest::Click(&main, "cmdAdd");
      QWidget* ext = program_->windows.ext();
      QVERIFY(ext);
      QTRY_VERIFY(ext->isVisible());
      ext->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(ext));
      qttest::Find(ext, "txtExtExt")->setFocus(Qt::TabFocusReason);
    };
    openExt();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("txt"));
    Key(Qt::Key_Return);
    QCOMPARE(program_->controls().lblExt.Caption(), std::string("*.txt"));
    QTRY_VERIFY(!program_->windows.ext());
    openExt();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("doc"));
    Key(Qt::Key_Escape);
    QCOMPARE(program_->controls().lblExt.Caption(), std::string("*.txt"));
    QTRY_VERIFY(!program_->windows.ext());
    openExt();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("doc"));
    Key(Qt::Key_Tab);  // "Cancel"
    Key(Qt::Key_Return);
    QCOMPARE(program_->controls().lblExt.Caption(), std::string("*.txt"));
    QTRY_VERIFY(!program_->windows.ext());

    qttest::Click(&main, "KewlButtons7");
    QWidget* help = program_->windows.help();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!program_->windows.help());
  }

  // The chosen list takes the focus with a current row, and keeps one after Delete,
  // selected, so that a second Delete removes the next name.
  void deleteTwiceRemovesTwoNames() {
    program_->MakeFiles(QString(), {"a.txt", "b.txt", "c.txt", "d.txt"});
    qt::FrmMainWindow& main = program_->Open();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TabTo(&main, QStringLiteral("Check1"));
    Key(Qt::Key_Space);
    QCOMPARE(program_->controls().Check1.Value(), 1);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
      program_->controls().List1.AddItem(name);
    }
    QAbstractItemView* list = program_->view("List1");
    TabTo(&main, QStringLiteral("cmdCreate"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    QCOMPARE(Focused(&main), QStringLiteral("List1"));
    QVERIFY(list->currentIndex().isValid());
    QCOMPARE(list->currentIndex().row(), 0);
    Key(Qt::Key_Down);  // b.txt, selected
    Key(Qt::Key_Delete);
    QCOMPARE(qttest::Rows(list), (QStringList{"a.txt", "c.txt", "d.txt"}));
    QCOMPARE(list->currentIndex().row(), 1);
    Key(Qt::Key_Delete);
    QCOMPARE(qttest::Rows(list), (QStringList{"a.txt", "d.txt"}));
    Key(Qt::Key_Delete);
    Key(Qt::Key_Delete);
    QCOMPARE(qttest::Rows(list), QStringList());
  }

  // Minimise by "-", then restore: the focus is where it was.
  void restoringGivesTheFocusBack() {
    qt::FrmMainWindow& main = program_->Open();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    qttest::Find(&main, "Dir1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(Focused(&main), QStringLiteral("Dir1"));
    main.showMinimized();
    QVERIFY(main.isMinimized());
    qttest::Find(&main, "cmdAdd")->setFocus(Qt::OtherFocusReason);  // as a system may
    main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTRY_COMPARE(Focused(&main), QStringLiteral("Dir1"));
  }

  // The whole way by keys alone: the splash, the multi mode, gathering names, and
  // Create List answered in the real Save As dialog; no mouse event at all.
  void fromTheSplashToAWrittenListWithoutAMouse() {
    program_->MakeFiles(QString(), {"m1.unr", "m2.unr", "m3.unr"});
    MouseCounter mice;
    qApp->installEventFilter(&mice);
    program_->app.Start();
    qt::FrmSplashWindow* splash = program_->windows.splash();
    splash->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(splash));
    Key(Qt::Key_Return);
    qt::FrmMainWindow& main = program_->main();
    QTRY_VERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(Focused(&main), QStringLiteral("cmdAdd"));
    TabTo(&main, QStringLiteral("Check1"));
    Key(Qt::Key_Space);
    QCOMPARE(program_->controls().Check1.Value(), 1);
    TabTo(&main, QStringLiteral("filData"));
    Key(Qt::Key_A, Qt::ControlModifier);
    TabTo(&main, QStringLiteral("KewlButtons4"));
    Key(Qt::Key_Return);
    QCOMPARE(program_->controls().List1.ListCount(), 3);
    // Drop m2.unr from the chosen list again by Delete.
    TabTo(&main, QStringLiteral("List1"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Delete);
    QCOMPARE(program_->controls().List1.ListCount(), 2);
    TabTo(&main, QStringLiteral("cmdCreate"));
    const QString target = program_->Path(QStringLiteral("keys.txt"));
    bool answered = false;
    qttest::WhenModal(
        [&](QWidget* dialog) {
          // The keys go where the dialog puts its focus.
          QWidget* focused = dialog->focusWidget();
          answered = qobject_cast<QLineEdit*>(focused) != nullptr;
          if (!answered) {
            static_cast<QDialog*>(dialog)->reject();
            return;
          }
          // The dialog opens in the current folder, c:'s root: the bare name will do.
          QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(focused, QStringLiteral("keys"));
          QTest::keyClick(focused, Qt::Key_Return);
          if (dialog->isVisible()) {
            answered = false;
            static_cast<QDialog*>(dialog)->reject();
          }
        },
        "QFileDialog");
    Key(Qt::Key_Return);
    QVERIFY2(answered, "the Save As dialog did not take its name by the keyboard");
    // The fixture's list files are kept in memory.
    QCOMPARE(program_->controls().Com1.FileName(), target.toStdString());
    const auto& files = program_->svc.files.files;
    const auto written = files.find(target.toStdString());
    QVERIFY(written != files.end());
    QCOMPARE(written->second, std::string("m1.unr\r\nm3.unr\r\n"));
    qApp->removeEventFilter(&mice);
    QCOMPARE(mice.count, 0);
  }

 private:
  std::unique_ptr<qttest::Program> program_;
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
