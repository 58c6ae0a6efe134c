// SPDX-License-Identifier: MIT
#include "qt/qt_folder_list.h"

#include <QApplication>
#include <QListView>

#include "listing/lister.h"
#include "paths/native_path.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/folder_delegate.h"
#include "qt/folder_model.h"
#include "qt/key_bindings.h"

namespace corvane::qt {

QtFolderList::QtFolderList(QListView* view, const paths::DriveMap& drives, listing::Lister& lister)
    : view_(view), system_(lister, drives), model_(new FolderModel(folders_, this)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setItemDelegate(new FolderDelegate(view_));
  view_->setModel(model_);
  new KeyBindings(view_, ControlKind::FolderList, [this] {
    if (!view_->currentIndex().isValid()) return false;
    OpenByUser(view_->currentIndex().row());
    return true;
  });
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) OpenByUser(index.row());
  });
  folders_.setObserver(this);
  BusyCursor busy;
  folders_.Start(paths::CurrentFolder());
}

// The Qt view lets go of the rows before they go.
QtFolderList::~QtFolderList() {
  delete model_;
}

void QtFolderList::setPath(const std::string& path) {
  bool changed = false;
  {
    BusyCursor busy;
    changed = folders_.Open(path);
  }
  if (changed) Raise(Change);
}

void QtFolderList::OpenByUser(int row) {
  views::FolderListView::UserOpen opened = views::FolderListView::UserOpen::Same;
  {
    BusyCursor busy;
    opened = folders_.OpenRow(row);
  }
  if (opened == views::FolderListView::UserOpen::Refused) QApplication::beep();
  if (opened == views::FolderListView::UserOpen::Changed) RaiseFromQt(Change);
}

void QtFolderList::RowsAboutToBeReset() {
  model_->BeginReset();
}

// The folder shown is the current row.
void QtFolderList::RowsReset() {
  model_->EndReset();
  view_->setCurrentIndex(model_->index(folders_.current()));
}

}  // namespace corvane::qt
