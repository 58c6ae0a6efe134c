// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "controls/list_box.h"

class QListView;

namespace corvane::qt {

class ChosenListModel;
class SelectionBitmap;

// corvane::ListBox over a QListView with extended selection.
class QtListBox : public QObject, public ListBox {
 public:
  explicit QtListBox(QListView* view);

  int ListCount() const override;
  std::string_view List(int index) const override;
  bool Selected(int index) const override;
  bool Visible() const override;
  void setVisible(bool visible) override;

  void AddItem(const std::string& text) override;
  void RemoveItem(int index) override;
  void RemoveItems(const std::vector<int>& ascending) override;
  void Clear() override;

  QListView* widget() const { return view_; }

 private:
  void CheckIndex(int index) const;

  QListView* view_;
  ChosenListModel* model_;
  SelectionBitmap* selection_;
};

}  // namespace corvane::qt
