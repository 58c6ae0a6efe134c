// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

#include "controls/folder_list.h"
#include "platform/drive_map.h"
#include "platform/listing.h"

class QListView;

namespace corvane::qt {

class FolderModel;

// corvane::FolderList over a QListView: the folder's ancestors from its drive's
// root, the folder, its sub-folders. A double-click or Enter opens an entry. Path is
// the native, canonical path of the folder shown; it starts on the process's
// current folder.
class QtFolderList : public QObject, public FolderList {
 public:
  // The lister is the one the file lists share: a folder shown here and then in the
  // file lists is read once.
  QtFolderList(QListView* view, const platform::DriveMap& drives, platform::Lister& lister);

  std::string Path() const override { return path_; }
  // Takes "C:\..." paths, drive list texts and native paths.
  void setPath(const std::string& path) override;

  QListView* widget() const { return view_; }

 private:
  // Shows a folder; returns whether it is another folder than the one shown before.
  bool Open(const std::string& path);
  void OpenByUser(int row);

  QListView* view_;
  const platform::DriveMap& drives_;
  platform::Lister& lister_;
  FolderModel* model_;
  std::string path_;
};

}  // namespace corvane::qt
