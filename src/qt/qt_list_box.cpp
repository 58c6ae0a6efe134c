// SPDX-License-Identifier: MIT
#include "qt/qt_list_box.h"

#include <QItemSelection>
#include <QListView>

#include "controls/failure.h"
#include "qt/chosen_list_model.h"
#include "qt/key_bindings.h"
#include "qt/selection_bitmap.h"

namespace corvane::qt {

QtListBox::QtListBox(QListView* view) : view_(view), model_(new ChosenListModel(view)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setModel(model_);
  selection_ = new SelectionBitmap(view_);
  selection_->setParent(this);
  new KeyBindings(view_, ControlKind::ListBox);
}

int QtListBox::ListCount() const {
  return model_->rowCount();
}

std::string_view QtListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return model_->entries()[static_cast<std::size_t>(index)];
}

bool QtListBox::Selected(int index) const {
  return selection_->selected(index);
}

bool QtListBox::Visible() const {
  return !view_->isHidden();
}
void QtListBox::setVisible(bool visible) {
  view_->setVisible(visible);
}

void QtListBox::AddItem(const std::string& text) {
  model_->append(text);
}

void QtListBox::CheckIndex(int index) const {
  if (index < 0 || index >= ListCount()) throw Failure("Invalid procedure call or argument");
}

void QtListBox::RemoveItem(int index) {
  CheckIndex(index);
  model_->removeRange(index, index);
}

// One contiguous run is removed as such, keeping the view's selection and position.
// Scattered rows are removed in one pass and one reset: removing them one by one
// would move the tail of the list once per row. The rows that stay keep their
// selection and the current row.
void QtListBox::RemoveItems(const std::vector<int>& ascending) {
  if (ascending.empty()) return;
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    CheckIndex(ascending[i]);
    if (i > 0 && ascending[i] <= ascending[i - 1]) {
      throw Failure("Invalid procedure call or argument");
    }
  }
  const int first = ascending.front();
  const int last = ascending.back();
  if (last - first + 1 == static_cast<int>(ascending.size())) {
    model_->removeRange(first, last);
    return;
  }

  const int rows = ListCount();
  const int current = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  std::vector<int> keptSelected;  // rows after the removal that were selected
  int newCurrent = -1;
  int newRow = 0;
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    if (next < ascending.size() && ascending[next] == row) {
      ++next;
      continue;
    }
    if (selection_->selected(row)) keptSelected.push_back(newRow);
    if (row == current) newCurrent = newRow;
    ++newRow;
  }
  model_->removeScattered(ascending);

  QItemSelectionModel* selectionModel = view_->selectionModel();
  if (newCurrent >= 0) {
    selectionModel->setCurrentIndex(model_->index(newCurrent), QItemSelectionModel::NoUpdate);
  }
  if (!keptSelected.empty()) {
    QItemSelection restored;
    std::size_t i = 0;
    while (i < keptSelected.size()) {
      std::size_t j = i;
      while (j + 1 < keptSelected.size() && keptSelected[j + 1] == keptSelected[j] + 1) ++j;
      restored.select(model_->index(keptSelected[i]), model_->index(keptSelected[j]));
      i = j + 1;
    }
    selectionModel->select(restored, QItemSelectionModel::Select);
  }
}

void QtListBox::Clear() {
  model_->reset({});
}

}  // namespace corvane::qt
