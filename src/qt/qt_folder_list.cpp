#include "qt/qt_folder_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <filesystem>

#include "controls/failure.h"
#include "platform/listing.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/folder_delegate.h"
#include "qt/folder_model.h"
#include "qt/native_path.h"

namespace corvane::qt {

namespace fs = std::filesystem;

namespace {

// The folder whose ancestors the list shows: the root of the drive holding the
// folder, else the file system's root.
fs::path RootOf(const fs::path& folder, const platform::DriveMap& drives) {
  if (const auto drive = drives.DriveOf(FromFsPath(folder))) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(ToFsPath(drive->root), error);
    if (!error) {
      const fs::path relative = folder.lexically_relative(root);
      if (!relative.empty() && *relative.begin() != "..") return root;
    }
  }
  return folder.root_path();
}

std::vector<FolderModel::Entry> EntriesOf(const fs::path& folder,
                                          const std::vector<std::string>& subfolders,
                                          const platform::DriveMap& drives) {
  std::vector<FolderModel::Entry> entries;
  fs::path at = RootOf(folder, drives);
  entries.push_back({FromFsPath(at), FromNative(FromFsPath(at)), 0, true});
  for (const fs::path& part : folder.lexically_relative(at)) {
    if (part.empty() || part == ".") continue;
    at /= part;
    entries.push_back(
        {FromFsPath(at), FromNative(FromFsPath(part)), static_cast<int>(entries.size()), true});
  }
  const int level = static_cast<int>(entries.size());
  for (const std::string& name : subfolders) {
    entries.push_back({FromFsPath(folder / ToFsPath(name)), FromNative(name), level, false});
  }
  return entries;
}

}  // namespace

QtFolderList::QtFolderList(QListView* view, const platform::DriveMap& drives,
                           platform::Lister& lister)
    : view_(view), drives_(drives), lister_(lister), model_(new FolderModel(view)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setItemDelegate(new FolderDelegate(view_));
  view_->setModel(model_);
  view_->installEventFilter(this);
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) OpenByUser(index.row());
  });
  try {
    Open(CurrentFolder());
  } catch (const Failure&) {
    // An unreadable current folder leaves the list empty until the program opens one.
  }
}

void QtFolderList::setPath(const std::string& path) {
  if (Open(path)) Raise(Change);
}

bool QtFolderList::Open(const std::string& path) {
  const std::optional<std::string> native = drives_.ToNative(path);
  if (!native) throw Failure("Path not found: " + path);
  BusyCursor busy;
  std::error_code error;
  const fs::path folder = fs::canonical(ToFsPath(*native), error);
  if (error) throw Failure(error.message());
  const std::string canonical = FromFsPath(folder);
  std::vector<FolderModel::Entry> entries =
      EntriesOf(folder, lister_.Folder(canonical)->subfolders(), drives_);

  const int current = [&] {
    int row = 0;
    while (row + 1 < static_cast<int>(entries.size()) &&
           entries[static_cast<std::size_t>(row + 1)].open) {
      ++row;
    }
    return row;
  }();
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

bool QtFolderList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view_->currentIndex().isValid()) {
      OpenByUser(view_->currentIndex().row());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace corvane::qt
