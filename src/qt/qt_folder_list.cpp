// SPDX-License-Identifier: MIT
#include "qt/qt_folder_list.h"

#include <QApplication>
#include <QListView>

#include "controls/failure.h"
#include "platform/folder_tree.h"
#include "platform/listing.h"
#include "platform/native_path.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/folder_delegate.h"
#include "qt/folder_model.h"
#include "qt/key_bindings.h"
#include "qt/native_path.h"

namespace corvane::qt {

QtFolderList::QtFolderList(QListView* view, const platform::DriveMap& drives,
                           platform::Lister& lister)
    : view_(view), drives_(drives), lister_(lister), model_(new FolderModel(view)) {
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
  try {
    Open(platform::CurrentFolder());
  } catch (const Failure&) {
    // An unreadable current folder leaves the list empty until the program opens one.
  }
}

void QtFolderList::setPath(const std::string& path) {
  if (Open(path)) Raise(Change);
}

bool QtFolderList::Open(const std::string& path) {
  const std::string native = drives_.NativeFolder(path);
  BusyCursor busy;
  const std::string canonical = platform::CanonicalFolder(native);
  const std::vector<platform::FolderTreeEntry> tree =
      platform::FolderTree(canonical, lister_.Folder(canonical)->subfolders(), drives_);
  std::vector<FolderModel::Entry> entries;
  entries.reserve(tree.size());
  for (const platform::FolderTreeEntry& row : tree) {
    entries.push_back({row.path, FromNative(row.name), row.level, row.open});
  }
  const int current = static_cast<int>(platform::CurrentRow(tree));
  model_->setEntries(std::move(entries));
  view_->setCurrentIndex(model_->index(current));
  const bool changed = canonical != path_;
  path_ = canonical;
  return changed;
}

// A folder the user opens that cannot be read is refused with a beep; the list stays.
void QtFolderList::OpenByUser(int row) {
  const std::string target = model_->entries()[static_cast<std::size_t>(row)].path;
  bool changed = false;
  try {
    changed = Open(target);
  } catch (const Failure&) {
    QApplication::beep();
    return;
  }
  if (changed) RaiseFromQt(Change);
}

}  // namespace corvane::qt
