// SPDX-License-Identifier: MIT
// The keyboard in the Qt windows: the whole Tab cycle of each window, forwards and
// backwards, in the design tables' order; labels and hidden controls never take the
// focus. The Win32 windows are held to the same cycles.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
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

 private:
  std::unique_ptr<qttest::Program> program_;
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
