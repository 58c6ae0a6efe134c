// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/list_entries.h"
#include "views/row_state.h"

namespace corvane::views {

// What a toolkit hears of a view's rows, to draw them again. The first call of each
// pair comes before the rows change, once nothing can fail any more; the second after.
class RowsObserver {
 public:
  virtual ~RowsObserver() = default;
  // Every row replaced.
  virtual void RowsAboutToBeReset() {}
  virtual void RowsReset() {}
  // Rows first..last appended.
  virtual void RowsAboutToBeAppended(int /*first*/, int /*last*/) {}
  virtual void RowsAppended(int /*first*/, int /*last*/) {}
  // The rows at the given ascending positions removed; the rest keep their selection
  // and the current row, as the view's RowState says.
  virtual void RowsAboutToBeRemoved(const std::vector<int>& /*ascending*/) {}
  virtual void RowsRemoved(const std::vector<int>& /*ascending*/) {}
};

// The rows of a list as its toolkit draws them: names in order, their selection and
// the current row. The toolkit writes the user's selection and current row into
// rows(); the view keeps them matched to the names when the names change.
class RowsView : public ListNames {
 public:
  bool Selected(int index) const { return rows_.selected(index); }
  RowState& rows() { return rows_; }
  const RowState& rows() const { return rows_; }
  // One observer, or none.
  void setObserver(RowsObserver* observer) { observer_ = observer; }

 protected:
  RowsObserver* observer() const { return observer_; }
  void AboutToReset() const {
    if (observer_) observer_->RowsAboutToBeReset();
  }
  void DoneReset() const {
    if (observer_) observer_->RowsReset();
  }

  RowState rows_;

 private:
  RowsObserver* observer_ = nullptr;
};

}  // namespace corvane::views
