// SPDX-License-Identifier: MIT
#include "qt/qt_file_list.h"

#include <QListView>

#include "listing/lister.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/key_bindings.h"
#include "qt/rows_model.h"
#include "qt/selection_feed.h"

namespace corvane::qt {

// Members start in declaration order, so list_ is built over folders_ before the RowsModel is made
// over list_.
QtFileList::QtFileList(QListView* view, listing::Lister& lister, const paths::DriveMap& drives,
                       QAbstractItemView::SelectionMode mode)
    : view_(view), folders_(lister, drives), model_(new RowsModel(list_, this)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(mode);
  view_->setModel(model_);
  new SelectionFeed(view_, list_.rows(), this);
  new KeyBindings(view_, ControlKind::FileList, [this] {
    // With no current row, Enter returns false and raises no DblClick.
    if (list_.rows().current() < 0) return false;
    RaiseFromQt(DblClick);
    return true;
  });
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on blank space below the rows gives an invalid index and is ignored.
    if (index.isValid()) RaiseFromQt(DblClick);
  });
  // The observer is set before Start, so any reset Start reports already reaches the model.
  list_.setObserver(this);
  // The busy cursor lasts for the rest of the constructor, covering the first read.
  BusyCursor busy;
  list_.Start();
}

// The Qt view lets go of the rows before they go.
QtFileList::~QtFileList() {
  delete model_;
}

bool QtFileList::Visible() const {
  return !view_->isHidden();
}
void QtFileList::setVisible(bool visible) {
  view_->setVisible(visible);
}

void QtFileList::setPath(const std::string& path) {
  BusyCursor busy;
  list_.setPath(path);
}

void QtFileList::setPattern(const std::string& pattern) {
  BusyCursor busy;
  list_.setPattern(pattern);
}

// The FileListView calls this pair around replacing its rows; BeginReset must come before the
// change and EndReset after it, so the view drops its old indexes and reads the new rows.
void QtFileList::RowsAboutToBeReset() {
  model_->BeginReset();
}
void QtFileList::RowsReset() {
  model_->EndReset();
}

}  // namespace corvane::qt
