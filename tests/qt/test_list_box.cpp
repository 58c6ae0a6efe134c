// SPDX-License-Identifier: MIT
// The chosen list's list box.
#include <QListView>
#include <QTest>

#include "controls/failure.h"
#include "qt/qt_list_box.h"

using namespace corvane;

namespace {

std::vector<std::string> Entries(const ListBox& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.ListCount(); ++i) entries.emplace_back(list.List(i));
  return entries;
}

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
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) list_->AddItem(name);
  }
  void cleanup() {
    list_.reset();
    view_.reset();
  }

  void addsInOrderWithoutSorting() {
    list_->AddItem("0");
    list_->AddItem("a");  // duplicates stay
    QCOMPARE(Entries(*list_),
             (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "0", "a"}));
    QCOMPARE(view_->model()->rowCount(), 9);
    QCOMPARE(view_->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view_->uniformItemSizes());
  }

  void removeItemMovesLaterEntriesUp() {
    Select({1, 4});
    list_->RemoveItem(2);
    QCOMPARE(Entries(*list_), (std::vector<std::string>{"a", "b", "d", "e", "f", "g"}));
    QCOMPARE(SelectedRows(*list_), (std::vector<int>{1, 3}));
    QCOMPARE(SelectedRows(*list_), ViewSelectedRows(*view_));
    QVERIFY_THROWS_EXCEPTION(Failure, list_->RemoveItem(6));
    QVERIFY_THROWS_EXCEPTION(Failure, list_->RemoveItem(-1));
  }

  void removeItemsTakesScatteredAndContiguousRows_data() {
    QTest::addColumn<std::vector<int>>("removed");
    QTest::addColumn<std::vector<std::string>>("left");
    QTest::addColumn<std::vector<int>>("selectedAfter");  // selected before: b, d, e, g
    QTest::newRow("scattered") << std::vector<int>{0, 3, 6}
                               << std::vector<std::string>{"b", "c", "e", "f"}
                               << std::vector<int>{0, 2};
    QTest::newRow("contiguous") << std::vector<int>{2, 3, 4}
                                << std::vector<std::string>{"a", "b", "f", "g"}
                                << std::vector<int>{1, 3};
    QTest::newRow("one") << std::vector<int>{6}
                         << std::vector<std::string>{"a", "b", "c", "d", "e", "f"}
                         << std::vector<int>{1, 3, 4};
    QTest::newRow("every") << std::vector<int>{0, 1, 2, 3, 4, 5, 6} << std::vector<std::string>{}
                           << std::vector<int>{};
    QTest::newRow("none") << std::vector<int>{}
                          << std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}
                          << std::vector<int>{1, 3, 4, 6};
  }
  void removeItemsTakesScatteredAndContiguousRows() {
    QFETCH(std::vector<int>, removed);
    QFETCH(std::vector<std::string>, left);
    QFETCH(std::vector<int>, selectedAfter);
    Select({1, 3, 4, 6});
    list_->RemoveItems(removed);
    QCOMPARE(Entries(*list_), left);
    QCOMPARE(SelectedRows(*list_), selectedAfter);
    QCOMPARE(ViewSelectedRows(*view_), selectedAfter);
  }

  void removeItemsKeepsTheCurrentEntry() {
    view_->setCurrentIndex(view_->model()->index(4, 0));  // "e"
    list_->RemoveItems({0, 2});
    QCOMPARE(view_->currentIndex().row(), 2);
    QCOMPARE(std::string(list_->List(2)), std::string("e"));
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

  void removeItemsRefusesBadIndicesWithoutChange() {
    QVERIFY_THROWS_EXCEPTION(Failure, list_->RemoveItems({1, 7}));
    QVERIFY_THROWS_EXCEPTION(Failure, list_->RemoveItems({3, 1}));
    QVERIFY_THROWS_EXCEPTION(Failure, list_->RemoveItems({2, 2}));
    QCOMPARE(list_->ListCount(), 7);
  }

  void clearEmptiesAndUnselects() {
    Select({0, 5});
    list_->Clear();
    QCOMPARE(list_->ListCount(), 0);
    QVERIFY(!list_->Selected(0));
    list_->AddItem("z");
    QVERIFY(!list_->Selected(0));
    QCOMPARE(list_->List(5), std::string_view());  // past the end: empty
  }

 private:
  void Select(std::initializer_list<int> rows) {
    for (int row : rows) {
      view_->selectionModel()->select(view_->model()->index(row, 0), QItemSelectionModel::Select);
    }
  }

  std::unique_ptr<QListView> view_;
  std::unique_ptr<qt::QtListBox> list_;
};

QTEST_MAIN(TestListBox)
#include "test_list_box.moc"
