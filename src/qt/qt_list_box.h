// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "controls/list_box.h"
#include "views/list_box_view.h"

class QListView;

namespace corvane::qt {

class RowsModel;
class SelectionFeed;

// corvane::ListBox over a QListView with extended selection, drawing a ListBoxView.
class QtListBox : public QObject, public ListBox, private views::RowsObserver {
 public:
  explicit QtListBox(QListView* view);
  ~QtListBox() override;

  // Reads go to the ListBoxView `list_`, which holds the rows and their selection; the QListView
  // only shows what the RowsModel reads from it.
  int ListCount() const override { return list_.ListCount(); }
  std::string_view List(int index) const override { return list_.List(index); }
  bool Selected(int index) const override { return list_.Selected(index); }
  bool Visible() const override;
  void setVisible(bool visible) override;

  // Edits go only to `list_`; the Qt side hears of them through the RowsObserver hooks below.
  void AddItem(const std::string& text) override { list_.AddItem(text); }
  void RemoveItem(int index) override { list_.RemoveItem(index); }
  void RemoveItems(const std::vector<int>& ascending) override { list_.RemoveItems(ascending); }
  void Clear() override { list_.Clear(); }

  QListView* widget() const { return view_; }

 private:
  // Each AboutTo/after pair brackets one change of `list_`'s rows, matching the Begin/End pairs
  // that RowsModel needs around a change.
  void RowsAboutToBeReset() override;
  void RowsReset() override;
  void RowsAboutToBeAppended(int first, int last) override;
  void RowsAppended(int first, int last) override;
  // `ascending` holds the removed row indices in increasing order, as RemoveItems takes them.
  void RowsAboutToBeRemoved(const std::vector<int>& ascending) override;
  void RowsRemoved(const std::vector<int>& ascending) override;

  QListView* view_;
  views::ListBoxView list_;
  RowsModel* model_;
  // Writes the user's selection and current row into `list_`'s row state, and can be paused while
  // rows go.
  SelectionFeed* feed_ = nullptr;
};

}  // namespace corvane::qt
