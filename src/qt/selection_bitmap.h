// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <vector>

class QAbstractItemView;
class QItemSelection;

namespace corvane::qt {

// Which rows of a list view are selected, one bit a row, kept up to date from the
// selection model's change deltas and the model's row changes. Asking the selection
// model row by row costs a scan of every selected range, which is quadratic over a
// scattered selection; a lookup here is O(1).
class SelectionBitmap : public QObject {
 public:
  // The view's model and selection model must be set and stay for its lifetime.
  explicit SelectionBitmap(QAbstractItemView* view);

  bool selected(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < bits_.size() &&
           bits_[static_cast<std::size_t>(row)];
  }
  int rows() const { return static_cast<int>(bits_.size()); }

 private:
  void Apply(const QItemSelection& ranges, bool value);
  void Rebuild();

  QAbstractItemView* view_;
  std::vector<bool> bits_;
};

}  // namespace corvane::qt
