// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <string>

#include "controls/file_list.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "views/file_list_view.h"
#include "views/system_folders.h"

class QListView;

namespace corvane::qt {

class RowsModel;

// corvane::FileList over a QListView, drawing a FileListView over the program's one
// Lister, so file lists of the same folder share one read of it. Starts on the
// process's current folder under "*.*". DblClick for a double-click on an entry and
// for Enter or Return.
class QtFileList : public QObject, public FileList, private views::RowsObserver {
 public:
  QtFileList(QListView* view, listing::Lister& lister, const paths::DriveMap& drives,
             QAbstractItemView::SelectionMode mode);
  ~QtFileList() override;

  int ListCount() const override { return list_.ListCount(); }
  std::string_view List(int index) const override { return list_.List(index); }
  bool Selected(int index) const override { return list_.Selected(index); }
  bool Visible() const override;
  void setVisible(bool visible) override;

  std::string Path() const override { return list_.Path(); }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return list_.Pattern(); }
  void setPattern(const std::string& pattern) override;
  std::string FileName() const override { return list_.FileName(); }

  QListView* widget() const { return view_; }

 private:
  void RowsAboutToBeReset() override;
  void RowsReset() override;

  QListView* view_;
  views::SystemFolders folders_;
  views::FileListView list_{folders_};
  RowsModel* model_;
};

}  // namespace corvane::qt
