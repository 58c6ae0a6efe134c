// SPDX-License-Identifier: MIT
#include "qt/qt_folder_list.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>

#include "listing/lister.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/folder_delegate.h"
#include "qt/folder_model.h"
#include "qt/key_bindings.h"

namespace corvane::qt {

// system_ is built before folders_, and the FolderModel is made last, over folders_.
QtFolderList::QtFolderList(QListView* view, const paths::DriveMap& drives, listing::Lister& lister)
    : view_(view), system_(lister, drives), model_(new FolderModel(folders_, this)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setItemDelegate(new FolderDelegate(view_));
  view_->setModel(model_);
  // The view keeps the row the keys stand on, for Enter to open.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { folders_.setCaretRow(index.row()); });
  // Enter opens the row the caret stands on; with no caret row it returns false and opens nothing.
  new KeyBindings(view_, ControlKind::FolderList, [this] {
    if (folders_.caretRow() < 0) return false;
    OpenByUser(folders_.caretRow());
    return true;
  });
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on blank space gives an invalid index and opens nothing.
    if (index.isValid()) OpenByUser(index.row());
  });
  // The observer is set before Start, so any reset Start reports already reaches the model and
  // highlight.
  folders_.setObserver(this);
  BusyCursor busy;
  folders_.Start();
}

// The Qt view lets go of the rows before they go.
QtFolderList::~QtFolderList() {
  delete model_;
}

void QtFolderList::setPath(const std::string& path) {
  bool changed = false;
  {
    // The busy cursor ends with this inner scope, before Change is raised, so handlers run under
    // the normal cursor; Change is raised only when Open reports a change.
    BusyCursor busy;
    changed = folders_.Open(path);
  }
  if (changed) Raise(Change);
}

void QtFolderList::OpenByUser(int row) {
  // BusyCursor goes in as a template argument, with a beep and a Change-raising callback that the
  // view may call.
  folders_.OpenByUser<BusyCursor>(
      row, [] { QApplication::beep(); }, [this] { RaiseFromQt(Change); });
}

void QtFolderList::RowsAboutToBeReset() {
  model_->BeginReset();
}

// The highlight starts on the folder shown.
void QtFolderList::RowsReset() {
  model_->EndReset();
  // Setting the current index feeds currentChanged back into setCaretRow with the same row; a
  // caretRow of -1 gives an invalid index and leaves no current row.
  view_->setCurrentIndex(model_->index(folders_.caretRow()));
}

}  // namespace corvane::qt
