// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

#include "controls/folder_list.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "views/folder_list_view.h"
#include "views/system_folders.h"

class QListView;

namespace corvane::qt {

class FolderModel;

// corvane::FolderList over a QListView, drawing a FolderListView: the folder's
// ancestors from its drive's root, the folder, its sub-folders. A double-click or
// Enter opens an entry. Path is the native, canonical path of the folder shown; it
// starts on the process's current folder.
class QtFolderList : public QObject, public FolderList, private views::RowsObserver {
 public:
  // The lister is the one the file lists share: a folder shown here and then in the
  // file lists is read once.
  QtFolderList(QListView* view, const paths::DriveMap& drives, listing::Lister& lister);
  ~QtFolderList() override;

  std::string Path() const override { return folders_.Path(); }
  // Takes "C:\..." paths, drive list texts and native paths.
  void setPath(const std::string& path) override;

  QListView* widget() const { return view_; }

 private:
  void OpenByUser(int row);
  void RowsAboutToBeReset() override;
  void RowsReset() override;

  QListView* view_;
  views::SystemFolders system_;
  views::FolderListView folders_{system_};
  FolderModel* model_;
};

}  // namespace corvane::qt
