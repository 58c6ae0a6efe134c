// SPDX-License-Identifier: MIT
#include "qt/qt_list_box.h"

#include <QItemSelection>
#include <QListView>

#include "qt/key_bindings.h"
#include "qt/rows_model.h"
#include "qt/selection_feed.h"

namespace corvane::qt {

namespace {

bool OneRun(const std::vector<int>& ascending) {
  return ascending.back() - ascending.front() + 1 == static_cast<int>(ascending.size());
}

}  // namespace

QtListBox::QtListBox(QListView* view) : view_(view), model_(new RowsModel(list_, this)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setModel(model_);
  feed_ = new SelectionFeed(view_, list_.rows(), this);
  new KeyBindings(view_, ControlKind::ListBox);
  list_.setObserver(this);
}

// The Qt view lets go of the rows before they go.
QtListBox::~QtListBox() {
  delete model_;
}

bool QtListBox::Visible() const {
  return !view_->isHidden();
}
void QtListBox::setVisible(bool visible) {
  view_->setVisible(visible);
}

void QtListBox::RowsAboutToBeReset() {
  model_->BeginReset();
}
void QtListBox::RowsReset() {
  model_->EndReset();
}

void QtListBox::RowsAboutToBeAppended(int first, int last) {
  model_->BeginAppend(first, last);
}
void QtListBox::RowsAppended(int, int) {
  model_->EndAppend();
}

// One contiguous run is removed as such, and Qt keeps the view's selection, current
// row and position. Scattered rows are removed in one reset: removing them one by one
// would move the tail of the list once per row. The view then shows the selection and
// current row that the ListBoxView kept.
void QtListBox::RowsAboutToBeRemoved(const std::vector<int>& ascending) {
  feed_->setPaused(true);
  if (OneRun(ascending)) {
    model_->BeginRemove(ascending.front(), ascending.back());
  } else {
    model_->BeginReset();
  }
}

void QtListBox::RowsRemoved(const std::vector<int>& ascending) {
  const views::RowState& rows = list_.rows();
  QItemSelectionModel* selectionModel = view_->selectionModel();
  const int current = rows.current();
  if (OneRun(ascending)) {
    model_->EndRemove();
    if (current >= 0) {
      selectionModel->setCurrentIndex(model_->index(current), QItemSelectionModel::NoUpdate);
    }
    feed_->setPaused(false);
    return;
  }
  model_->EndReset();
  if (current >= 0) {
    selectionModel->setCurrentIndex(model_->index(current), QItemSelectionModel::NoUpdate);
  }
  QItemSelection restored;
  const int count = rows.count();
  int row = 0;
  while (row < count) {
    if (!rows.selected(row)) {
      ++row;
      continue;
    }
    const int first = row;
    while (row + 1 < count && rows.selected(row + 1)) ++row;
    restored.select(model_->index(first), model_->index(row));
    ++row;
  }
  if (!restored.isEmpty()) selectionModel->select(restored, QItemSelectionModel::Select);
  feed_->setPaused(false);
}

}  // namespace corvane::qt
