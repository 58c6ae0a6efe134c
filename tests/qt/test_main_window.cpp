// SPDX-License-Identifier: MIT
// The main window as its design table lays it out.
#include <QAbstractButton>
#include <QListView>
#include <QTest>
#include <cmath>

#include "qt/design_layout.h"
#include "qt/frm_main_window.h"
#include "qt/helpers/program.h"
#include "qt/helpers/widgets.h"
#include "ui/design.h"

using namespace corvane;

namespace {

// Converts twips to pixels at 15 twips a pixel, rounding to the nearest: 1500 becomes 100, 3000
// becomes 200, and 8355 becomes 557.
int Px(int twips) {
  return static_cast<int>(std::lround(twips / 15.0));
}

}  // namespace

// Checks the main window against frmMainDesign(). Each test gets a fresh program from init and
// drops it in cleanup, so no window, list or focus state carries over from one test to the next.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_ = std::make_unique<qttest::Program>(); }
  void cleanup() { program_.reset(); }

  void windowIsFramelessFixedAndCentred() {
    qt::FrmMainWindow& main = program_->Open();
    QVERIFY(main.isVisible());
    QCOMPARE(main.size(), QSize(575, 359));
    QCOMPARE(main.minimumSize(), main.maximumSize());
    QVERIFY(main.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(main.windowTitle(), QStringLiteral("Corvane"));
    QVERIFY(!main.windowIcon().isNull());
    // Each centre may sit one pixel off the screen's centre, because halving an odd size or an odd
    // free space rounds.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(main.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(main.geometry().center().y() - screen.center().y()) <= 1);
  }

  // Makes one data row per control in the design table, named after the control. CommonDialog rows
  // are skipped.
  void controlFollowsItsDesignRow_data() {
    QTest::addColumn<QString>("name");
    for (const ControlDesign& control : frmMainDesign().controls) {
      if (control.kind == ControlKind::CommonDialog) continue;
      const QString name = QString::fromUtf8(control.name.data(), control.name.size());
      QTest::newRow(name.toUtf8().constData()) << name;
    }
  }
  // Finds the widget named by the data row. It must be a direct child of the window, sit at the
  // row's twip rectangle converted by Px, show or hide as the row says, and carry an accessible
  // name. For example, a row at left 1500 and top 3000 puts the widget at (100, 200).
  void controlFollowsItsDesignRow() {
    QFETCH(QString, name);
    const ControlDesign& row = frmMainDesign().control(name.toStdString());
    qt::FrmMainWindow& main = program_->Open();
    QWidget* widget = qttest::Find<QWidget>(&main, name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &main);
    QCOMPARE(widget->geometry(), QRect(Px(row.left), Px(row.top), Px(row.width), Px(row.height)));
    QCOMPARE(widget->isVisible(), row.visible);
    QVERIFY(!widget->accessibleName().isEmpty());
    // A caption's '&' mnemonic marker must not leak into the name a screen reader reads.
    QVERIFY(!widget->accessibleName().contains(QLatin1Char('&')));
    // The font is checked only for rows that give a size above zero. Rows with zero points keep
    // whatever font the widget has.
    if (row.font.points > 0) {
      QCOMPARE(widget->font().bold(), row.font.bold);
      // A label's caption may be drawn smaller to fit; nothing else is resized.
      if (row.kind == ControlKind::Label) {
        // The 0.01 allows for floating-point rounding of the point size.
        QVERIFY(widget->font().pointSizeF() <= row.font.points + 0.01);
      } else {
        QCOMPARE(widget->font().pointSizeF(), row.font.points);
      }
    }
  }

  void looksFollowTheDesign() {
    qt::FrmMainWindow& main = program_->Open();
    const auto colour = [&](const char* name, QPalette::ColorRole role) {
      return qttest::Find<QWidget>(&main, name)->palette().color(role);
    };
    QCOMPARE(qttest::Find<QWidget>(&main, "lblMove")->cursor().shape(), Qt::SizeAllCursor);
    for (const char* dark : {"drvList", "Dir1", "lstdata"}) {
      QCOMPARE(colour(dark, QPalette::Base), QColor(Qt::black));
    }
    QCOMPARE(colour("lstdata", QPalette::Text), QColor(Qt::white));
    // Lightness thresholds accept any light text or dark background, rather than one exact colour.
    QVERIFY(colour("Dir1", QPalette::Text).lightness() > 160);
    for (const char* chosen : {"List1", "filData"}) {
      QVERIFY(colour(chosen, QPalette::Base).lightness() < 96);
      QVERIFY(colour(chosen, QPalette::Text).lightness() > 160);
    }
    QVERIFY(colour("lblExt", QPalette::WindowText).lightness() > 160);
    QVERIFY(colour("lblMove", QPalette::WindowText).lightness() > 160);
    // The background picture shows through the labels.
    QVERIFY(!qttest::Find<QWidget>(&main, "lblExt")->autoFillBackground());
    auto* single = qttest::Find<QListView>(&main, "lstdata");
    auto* multi = qttest::Find<QListView>(&main, "filData");
    // The single-mode list takes one row at a time. The multi-mode list and the chosen list both
    // take extended selections.
    QCOMPARE(single->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(multi->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(qttest::Find<QListView>(&main, "List1")->selectionMode(),
             QAbstractItemView::ExtendedSelection);
    QCOMPARE(qttest::Find<QWidget>(&main, "Check1")->accessibleName(),
             QStringLiteral("Multi File Selection"));
  }

  // The two modes swap lstdata and filData in the same place. The right-hand controls all end at
  // Px(8355), which is pixel 557.
  void modesShareTheRightPane() {
    qt::FrmMainWindow& main = program_->Open();
    const auto rect = [&](const char* name) {
      return qttest::Find<QWidget>(&main, name)->geometry();
    };
    QCOMPARE(rect("lstdata").topLeft(), rect("filData").topLeft());
    const int end = Px(8355);
    QCOMPARE(rect("lstdata").x() + rect("lstdata").width(), end);
    QCOMPARE(rect("List1").x() + rect("List1").width(), end);
    QCOMPARE(rect("KewlButtons6").x() + rect("KewlButtons6").width(), end);
    // filData, then ">" and "<", then List1, left to right without overlap.
    QVERIFY(rect("filData").x() + rect("filData").width() <= rect("KewlButtons4").x());
    QVERIFY(rect("KewlButtons4").x() + rect("KewlButtons4").width() <= rect("List1").x());
  }

  // The expected order is every design row with a tab of zero or more, sorted by that tab. The
  // walk goes once round the focus chain from the first of them.
  void tabOrderIsTheTables() {
    qt::FrmMainWindow& main = program_->Open();
    std::vector<const ControlDesign*> rows;
    for (const ControlDesign& control : frmMainDesign().controls) {
      if (control.tab >= 0) rows.push_back(&control);
    }
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    QStringList expected;
    for (const ControlDesign* row : rows) {
      expected << QString::fromUtf8(row->name.data(), row->name.size());
    }
    QStringList chain;
    QWidget* first = qttest::Find<QWidget>(&main, expected.front());
    QWidget* at = first;
    do {
      // Skips widgets inside a control, such as a list's viewport, and names outside the table, so
      // that only the window's own tab stops are compared.
      if (expected.contains(at->objectName()) && at->parentWidget() == &main) {
        chain << at->objectName();
      }
      at = at->nextInFocusChain();
    } while (at != first);
    QCOMPARE(chain, expected);
  }

  // Move takes twips: (1500, 3000) lands at pixel (100, 200). Left and Top read back the twips,
  // and the size is unchanged.
  void positionIsInTwips() {
    qt::FrmMainWindow& main = program_->Open();
    main.Move(1500, 3000);
    QCOMPARE(main.pos(), QPoint(100, 200));
    QCOMPARE(main.Left(), 1500.0f);
    QCOMPARE(main.Top(), 3000.0f);
    QCOMPARE(main.size(), QSize(575, 359));
  }

  // Delete in List1 presses the "<" button only while that button is shown. Click is replaced by a
  // counter, so no entry is actually removed.
  void deleteInTheChosenListPressesRemove() {
    qt::FrmMainWindow& main = program_->Open();
    MainControls& c = program_->controls();
    int removes = 0;
    c.KewlButtons5.Click = [&] { ++removes; };
    auto* list = qttest::Find<QListView>(&main, "List1");
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(removes, 0);  // "<" hidden in the single mode
    // Shows both controls by hand, as the multi mode would.
    c.List1.setVisible(true);
    c.KewlButtons5.setVisible(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(removes, 1);
  }

  void ctrlASelectsEveryEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("filData") << "filData";
    QTest::newRow("List1") << "List1";
  }
  // Ctrl+A in either list selects all three entries. filData fills from the three files made in
  // the current folder, and List1 from AddItem. Both lists are shown by hand so that the key
  // reaches a visible view.
  void ctrlASelectsEveryEntry() {
    QFETCH(QString, name);
    program_->MakeFiles(QString(), {"a.txt", "b.txt", "c.txt"});
    program_->Open();
    MainControls& c = program_->controls();
    for (const char* text : {"a.txt", "b.txt", "c.txt"}) c.List1.AddItem(text);
    c.filData.setVisible(true);
    c.List1.setVisible(true);
    // Reaches both lists through ListEntries, so one loop reads Selected for whichever list the
    // row names.
    ListEntries& entries = name == QLatin1String("List1") ? static_cast<ListEntries&>(c.List1)
                                                          : static_cast<ListEntries&>(c.filData);
    QCOMPARE(entries.ListCount(), 3);
    QTest::keyClick(qttest::Find<QListView>(&program_->main(), name), Qt::Key_A,
                    Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) QVERIFY(entries.Selected(i));
  }

  // Changing Dir1's path must read the new folder only once, however many controls follow it. maps
  // holds a.unr, b.txt and the folder sub, so each file list shows only the two files.
  void folderChangeReadsTheFolderOnce() {
    program_->MakeFiles(QStringLiteral("maps"), {"a.unr", "b.txt"});
    program_->MakeFolder(QStringLiteral("maps/sub"));
    program_->Open();
    MainControls& c = program_->controls();
    // Takes a snapshot first, since Open has already read the start folder.
    const auto before = program_->lister->reads();
    // The folder list, both file lists and their Path and Pattern writes: one read.
    c.Dir1.setPath(program_->Native(QStringLiteral("maps")));
    QCOMPARE(program_->lister->reads(), before + 1);
    QCOMPARE(c.lstdata.ListCount(), 2);
    QCOMPARE(c.filData.ListCount(), 2);
  }

 private:
  std::unique_ptr<qttest::Program> program_;
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
