// SPDX-License-Identifier: MIT
// The folder list over real folders.
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include "controls/failure.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "platform/system_lister.h"
#include "qt/folder_model.h"
#include "qt/helpers/guards.h"
#include "qt/helpers/model_tester.h"
#include "qt/qt_folder_list.h"

using namespace corvane;

// The list starts on root_/games; Rows gives each row as its label and its indentation level, and
// Change records the path after every change of folder.
class TestFolderList : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = QDir(dir_->path()).canonicalPath();
    for (const char* folder : {"games/ut/maps", "games/ut/music", "games/other", "zz"}) {
      QDir(root_).mkpath(QString::fromLatin1(folder));
    }
    QFile(root_ + QStringLiteral("/games/readme.txt")).open(QIODevice::WriteOnly);
    drives_ =
        std::make_unique<paths::DriveMap>(std::vector<paths::Drive>{{'c', root_.toStdString()}});
    {
      // The guard applies only while the list is built, so the list starts on "games" and the
      // process's current folder is restored straight afterwards.
      const qttest::CurrentFolderGuard folder(root_ + QStringLiteral("/games"));
      view_ = std::make_unique<QListView>();
      lister_ = platform::MakeSystemLister();
      list_ = std::make_unique<qt::QtFolderList>(view_.get(), *drives_, *lister_);
    }
    qttest::TestModel(view_->model());
    list_->Change = [this] { changes_.push_back(list_->Path()); };
  }
  void cleanup() {
    list_.reset();
    lister_.reset();
    view_.reset();
    dir_.reset();
    changes_.clear();
  }

  void startsOnTheCurrentFolderWithAncestorsAndSubfolders() {
    QCOMPARE(list_->Path(), Native("games"));
    // Row 0 labels the drive root with its full path at level 0, then comes each folder down to
    // the current one, one level deeper each time, then the current folder's subfolders sorted by
    // name. zz is a sibling of games, so it is not shown.
    QCOMPARE(Rows(), (QStringList{root_ + ":0", "games:1", "other:2", "ut:2"}));
    QCOMPARE(view_->currentIndex().row(), 1);
    QVERIFY(view_->uniformItemSizes());
  }

  void takesDrivePathsDriveTextsAndNativePaths_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");  // relative to c:'s root
    QTest::newRow("drive path") << "C:\\games\\ut"
                                << "games/ut";
    QTest::newRow("lower-case drive, slashes") << "c:/games/ut/maps"
                                               << "games/ut/maps";
    QTest::newRow("drive root") << "C:\\"
                                << "";
    // A text such as "c: [somewhere]" is taken as drive c:, and it opens that drive's root.
    QTest::newRow("drive text") << "c: [somewhere]"
                                << "";
    QTest::newRow("native") << "%1/zz"
                            << "zz";
    // The ".." is resolved and the trailing slash dropped, so the path comes out as games/other.
    QTest::newRow("native, not canonical") << "%1/games/ut/../other/"
                                           << "games/other";
  }
  void takesDrivePathsDriveTextsAndNativePaths() {
    QFETCH(QString, written);
    QFETCH(QString, shown);
    list_->setPath(written.arg(root_).toStdString());
    QCOMPARE(list_->Path(), Native(shown));
    QCOMPARE(changes_, std::vector<std::string>{Native(shown)});
  }

  // The same folder given as another form of path raises no Change; only a real move, reported
  // once, does.
  void changeOnlyWhenTheFolderChanges() {
    list_->setPath(Native("games"));
    list_->setPath("C:\\games");
    QVERIFY(changes_.empty());
    list_->setPath("C:\\games\\ut");
    list_->setPath("C:\\games\\ut");
    QCOMPARE(changes_, std::vector<std::string>{Native("games/ut")});
    // After the move into ut, games' other subfolder drops out, and ut's own subfolders appear at
    // level 3.
    QCOMPARE(Rows(), (QStringList{root_ + ":0", "games:1", "ut:2", "maps:3", "music:3"}));
  }

  void refusesWhatCannotBeOpened_data() {
    QTest::addColumn<QString>("written");
    QTest::newRow("missing") << "C:\\games\\gone";
    QTest::newRow("a file") << "C:\\games\\readme.txt";
    QTest::newRow("unknown drive") << "Q:\\";
    QTest::newRow("empty") << "";
  }
  void refusesWhatCannotBeOpened() {
    QFETCH(QString, written);
    const QStringList before = Rows();
    // Every refused path throws Failure before anything changes: the path, the rows and the Change
    // record stay as they were.
    QVERIFY_THROWS_EXCEPTION(Failure, list_->setPath(written.toStdString()));
    QCOMPARE(list_->Path(), Native("games"));
    QCOMPARE(Rows(), before);
    QVERIFY(changes_.empty());
  }

  void userOpensFoldersByDoubleClickAndEnter() {
    view_->resize(200, 300);
    view_->show();
    // Row 3 is "ut" in the starting rows: root, games, other, ut.
    const QPoint ut = view_->visualRect(view_->model()->index(3, 0)).center();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, ut);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, ut);
    QCOMPARE(list_->Path(), Native("games/ut"));
    // Enter opens the row the keys moved to: the parent's, one up.
    QTest::keyClick(view_.get(), Qt::Key_Up);
    QTest::keyClick(view_.get(), Qt::Key_Return);
    QCOMPARE(list_->Path(), Native("games"));
    view_->setCurrentIndex(view_->model()->index(0, 0));  // the root
    QTest::keyClick(view_.get(), Qt::Key_Return);
    QCOMPARE(list_->Path(), Native());
    QCOMPARE(changes_, (std::vector<std::string>{Native("games/ut"), Native("games"), Native()}));
    // A folder that went away since it was listed: refused, nothing changes.
    list_->setPath("C:\\zz");
    QDir(root_ + QStringLiteral("/zz")).removeRecursively();
    view_->setCurrentIndex(view_->model()->index(0, 0));
    QTest::keyClick(view_.get(), Qt::Key_Enter);
    QCOMPARE(list_->Path(), Native());
  }

 private:
  std::string Native(const QString& relative = QString()) const {
    return (relative.isEmpty() ? root_ : root_ + QLatin1Char('/') + relative).toStdString();
  }
  // "label:level" of every row.
  QStringList Rows() const {
    QStringList rows;
    const QAbstractItemModel* model = view_->model();
    for (int i = 0; i < model->rowCount(); ++i) {
      const QModelIndex index = model->index(i, 0);
      // kLevelRole gives a row's depth, the same number shown as its indentation in Rows.
      rows << index.data().toString() + QLatin1Char(':') +
                  QString::number(index.data(qt::FolderModel::kLevelRole).toInt());
    }
    return rows;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
  std::unique_ptr<paths::DriveMap> drives_;
  std::unique_ptr<QListView> view_;
  std::unique_ptr<listing::Lister> lister_;
  std::unique_ptr<qt::QtFolderList> list_;
  std::vector<std::string> changes_;
};

QTEST_MAIN(TestFolderList)
#include "test_folder_list.moc"
