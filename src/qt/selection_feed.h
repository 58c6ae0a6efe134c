// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "views/row_state.h"

class QAbstractItemView;
class QItemSelection;

namespace corvane::qt {

// Writes what the user does to a list view's selection and current row into the
// view's RowState, from the selection model's change deltas. Asking the selection
// model row by row costs a scan of every selected range, quadratic over a scattered
// selection; the RowState answers in O(1). Row changes are the RowState's own: the
// program's view changes it together with the rows.
class SelectionFeed : public QObject {
 public:
  // The view's model and selection model must be set and stay for its lifetime; the
  // feed lives as long as its parent, the owner of the RowState.
  SelectionFeed(QAbstractItemView* view, views::RowState& rows, QObject* parent);

  // While rows go, what Qt's selection model does on its own (it moves the current
  // row up, where the RowState passes it on down) is not the user's and is not fed.
  void setPaused(bool paused) { paused_ = paused; }

 private:
  void Apply(const QItemSelection& ranges, bool value);

  views::RowState& rows_;
  bool paused_ = false;
};

}  // namespace corvane::qt
