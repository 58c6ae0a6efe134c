// SPDX-License-Identifier: MIT
// The chosen list's list box: what the view shows and how it is set up. What the
// list box does through its interface is the contract (tests/contract/), run by
// test_contract.
#include <QListView>
#include <QTest>

#include "qt/helpers/model_tester.h"
#include "qt/qt_list_box.h"

using namespace corvane;

namespace {

std::vector<int> SelectedRows(const ListBox& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

std::vector<int> ViewSelectedRows(const QListView& view) {
  std::vector<int> rows;
  for (int i = 0; i < view.model()->rowCount(); ++i) {
    if (view.selectionModel()->isRowSelected(i, QModelIndex())) rows.push_back(i);
  }
  return rows;
}

}  // namespace

class TestListBox : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    view_ = std::make_unique<QListView>();
    list_ = std::make_unique<qt::QtListBox>(view_.get());
    qttest::TestModel(view_->model());
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) list_->AddItem(name);
  }
  void cleanup() {
    list_.reset();
    view_.reset();
  }

  void viewShowsEveryEntryWithExtendedSelection() {
    list_->AddItem("a");
    QCOMPARE(view_->model()->rowCount(), 8);
    QCOMPARE(view_->model()->index(7, 0).data().toString(), QStringLiteral("a"));
    QCOMPARE(view_->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view_->uniformItemSizes());
  }

  // One row, a contiguous run and scattered rows take three different ways through
  // the view's model; each must leave the view showing the selection that Selected()
  // reads.
  void viewShowsTheSelectionKeptAcrossRemovals_data() {
    QTest::addColumn<std::vector<int>>("removed");
    QTest::newRow("one") << std::vector<int>{2};
    QTest::newRow("contiguous") << std::vector<int>{2, 3, 4};
    QTest::newRow("scattered") << std::vector<int>{0, 3, 6};
  }
  void viewShowsTheSelectionKeptAcrossRemovals() {
    QFETCH(std::vector<int>, removed);
    for (int row : {1, 3, 4, 6}) {
      view_->selectionModel()->select(view_->model()->index(row, 0), QItemSelectionModel::Select);
    }
    if (removed.size() == 1) {
      list_->RemoveItem(removed.front());
    } else {
      list_->RemoveItems(removed);
    }
    QCOMPARE(view_->model()->rowCount(), list_->ListCount());
    QVERIFY(!SelectedRows(*list_).empty());
    QCOMPARE(ViewSelectedRows(*view_), SelectedRows(*list_));
  }

  // Qt moves the current row off a run it removes; the rows kept after a later
  // scattered removal still know where it went.
  void theCurrentEntrySurvivesARunThenScatteredRemovals() {
    view_->setCurrentIndex(view_->model()->index(4, 0));  // "e"
    list_->RemoveItems({3, 4});
    QVERIFY(view_->currentIndex().isValid());
    const QString current = view_->currentIndex().data().toString();
    list_->RemoveItems({0, 4});  // "a" and "g"
    QVERIFY(view_->currentIndex().isValid());
    QCOMPARE(view_->currentIndex().data().toString(), current);
  }

  void clearEmptiesTheView() {
    list_->Clear();
    QCOMPARE(view_->model()->rowCount(), 0);
  }

 private:
  std::unique_ptr<QListView> view_;
  std::unique_ptr<qt::QtListBox> list_;
};

QTEST_MAIN(TestListBox)
#include "test_list_box.moc"
