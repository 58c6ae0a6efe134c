// SPDX-License-Identifier: MIT
// The file lists over real folders.
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <random>

#include <optional>

#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "platform/system_lister.h"
#include "qt/helpers/guards.h"
#include "qt/helpers/model_tester.h"
#include "qt/qt_file_list.h"

using namespace corvane;

// Each test builds a QtFileList over a QListView and reads the list's state both through the
// FileList interface and through the view's model and selection.
class TestFileList : public QObject {
  Q_OBJECT

 private slots:
  // The temporary folder is mapped as drive c:, so both drive paths and native paths lead to it.
  // The system lister counts the folder reads it makes.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = QDir(dir_->path()).canonicalPath();
    drives_ =
        std::make_unique<paths::DriveMap>(std::vector<paths::Drive>{{'c', root_.toStdString()}});
    lister_ = platform::MakeSystemLister();
  }
  void cleanup() {
    lister_.reset();
    dir_.reset();
  }

  void listsTheMatchingFilesOfAFolder() {
    Make({"b.txt", "a.TXT", "map10.txt", "map2.txt", "notes.doc"});
    QListView view;
    qt::QtFileList list(&view, *lister_, *drives_, QAbstractItemView::SingleSelection);
    qttest::TestModel(view.model());
    list.setPath(Native());
    list.setPattern("*.txt");
    // The pattern matches regardless of case, so a.TXT is included and notes.doc is left out. The
    // sort ignores case and compares digit runs by value, which puts map2 before map10.
    QCOMPARE(Names(list), (std::vector<std::string>{"a.TXT", "b.txt", "map2.txt", "map10.txt"}));
    QCOMPARE(view.model()->rowCount(), 4);
    QCOMPARE(view.model()->index(0, 0).data().toString(), QStringLiteral("a.TXT"));
    QCOMPARE(list.Path(), Native());
    QCOMPARE(list.Pattern(), std::string("*.txt"));
    QVERIFY(view.uniformItemSizes());
    QCOMPARE(view.selectionMode(), QAbstractItemView::SingleSelection);
    // A drive path is taken as well as a native one.
    list.setPath("C:\\");
    QCOMPARE(list.Path(), Native());
    QCOMPARE(list.ListCount(), 4);
  }

  void startsOnTheCurrentFolderUnderEveryName() {
    Make({"x", "y.z"});
    // The guard sits in an optional so it can be dropped after construction: the list takes the
    // current folder when it is built and keeps it after the process leaves that folder.
    std::optional<qttest::CurrentFolderGuard> folder(root_);
    QListView view;
    qt::QtFileList list(&view, *lister_, *drives_, QAbstractItemView::SingleSelection);
    qttest::TestModel(view.model());
    folder.reset();
    // The default pattern "*.*" also matches "x", which has no dot.
    QCOMPARE(list.Pattern(), std::string("*.*"));
    QCOMPARE(Names(list), (std::vector<std::string>{"x", "y.z"}));
  }

  void selectedMatchesAScatteredSelection() {
    QStringList names;
    // The names are padded to three digits, so the sorted order from f000 to f199 is the same as
    // the row order.
    for (int i = 0; i < 200; ++i) names << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
    Make(names);
    QListView view;
    qt::QtFileList list(&view, *lister_, *drives_, QAbstractItemView::ExtendedSelection);
    qttest::TestModel(view.model());
    list.setPath(Native());
    view.resize(200, 400);
    view.show();
    QItemSelectionModel* selection = view.selectionModel();
    QAbstractItemModel* model = view.model();

    // Scattered selections and deselections, as the user's Ctrl-clicks make them.
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
      // Toggle on a row that is already selected deselects it, so repeated draws leave gaps in the
      // selection.
      const int row = static_cast<int>(random() % 200);
      selection->select(model->index(row, 0), QItemSelectionModel::Toggle);
    }
    // A range and a click.
    selection->select(QItemSelection(model->index(20, 0), model->index(40, 0)),
                      QItemSelectionModel::Select);
    // The Ctrl-click goes through the view's own mouse handling rather than the selection model,
    // which is the path a user's click takes.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view.visualRect(model->index(3, 0)).center());
    ExpectSameSelection(list, view);

    selection->select(QItemSelection(model->index(0, 0), model->index(199, 0)),
                      QItemSelectionModel::Deselect);
    ExpectSameSelection(list, view);
    view.selectAll();
    ExpectSameSelection(list, view);
    // A refresh shows new entries, none selected.
    list.setPattern("f1*");
    QCOMPARE(list.ListCount(), 100);
    ExpectSameSelection(list, view);
    QVERIFY(!list.Selected(0));
  }

  void doubleClickAndEnterRaiseDblClickOnTheCurrentEntry() {
    Make({"a.txt", "b.txt", "c.txt"});
    QListView view;
    qt::QtFileList list(&view, *lister_, *drives_, QAbstractItemView::SingleSelection);
    qttest::TestModel(view.model());
    list.setPath(Native());
    view.resize(200, 200);
    view.show();
    std::vector<std::string> seen;
    // The callback reads FileName at the moment of the event, so it records whichever entry is
    // current.
    list.DblClick = [&] { seen.push_back(list.FileName()); };
    // Before any click nothing is current, so FileName is empty.
    QCOMPARE(list.FileName(), std::string());
    const QPoint second = view.visualRect(view.model()->index(1, 0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second);
    // Down moves the current entry from b.txt to c.txt; Return and Enter both fire DblClick on it,
    // which gives the sequence b, c, c.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter);
    QCOMPARE(seen, (std::vector<std::string>{"b.txt", "c.txt", "c.txt"}));
    // A double-click below the entries is not on an entry.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
    QCOMPARE(seen.size(), std::size_t(3));
  }

  void bothFileListsOfOneFolderShareOneRead() {
    Make({"a.txt", "b.txt"});
    QDir(root_).mkdir(QStringLiteral("sub"));
    QFile(root_ + QStringLiteral("/sub/c.txt")).open(QIODevice::WriteOnly);
    QListView first, second;
    qt::QtFileList one(&first, *lister_, *drives_, QAbstractItemView::SingleSelection);
    qttest::TestModel(first.model());
    qt::QtFileList two(&second, *lister_, *drives_, QAbstractItemView::ExtendedSelection);
    qttest::TestModel(second.model());
    // reads() is a running counter, so the difference shows that the two lists on the same folder
    // and pattern made only one read between them.
    const std::uint64_t before = lister_->reads();
    for (qt::QtFileList* list : {&one, &two}) {
      list->setPath(Native("sub"));
      list->setPattern("*.*");
    }
    QCOMPARE(lister_->reads() - before, std::uint64_t(1));
    QCOMPARE(Names(two), std::vector<std::string>{"c.txt"});
  }

  void namesAreTheFileSystemsBytes() {
#ifdef Q_OS_WIN
    QSKIP("names are UTF-16 on Windows");
#else
    // The 0xe9 byte is Latin-1 and not valid UTF-8; List must return the name's bytes unchanged,
    // while the display text is still not empty.
    const std::string name = "caf\xe9.txt";  // Latin-1, not valid UTF-8
    std::ofstream(root_.toStdString() + "/" + name).put('x');
    QListView view;
    qt::QtFileList list(&view, *lister_, *drives_, QAbstractItemView::SingleSelection);
    qttest::TestModel(view.model());
    list.setPath(Native());
    QCOMPARE(Names(list), std::vector<std::string>{name});
    QVERIFY(!view.model()->index(0, 0).data().toString().isEmpty());
#endif
  }

 private:
  void Make(const QStringList& names) {
    for (const QString& name : names) {
      QFile file(root_ + QLatin1Char('/') + name);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
  }
  std::string Native(const QString& relative = QString()) const {
    return (relative.isEmpty() ? root_ : root_ + QLatin1Char('/') + relative).toStdString();
  }
  // Collects List(0) up to List(ListCount()-1), the entries in the list's own sorted order.
  static std::vector<std::string> Names(const FileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.ListCount(); ++i) names.emplace_back(list.List(i));
    return names;
  }
  // For each row, the FileList's Selected must match the view's selection model.
  static void ExpectSameSelection(const FileList& list, const QListView& view) {
    for (int row = 0; row < list.ListCount(); ++row) {
      QCOMPARE(list.Selected(row), view.selectionModel()->isRowSelected(row, QModelIndex()));
    }
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
  std::unique_ptr<paths::DriveMap> drives_;
  std::unique_ptr<listing::Lister> lister_;
};

QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
