// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <string>

#include "controls/file_list.h"
#include "platform/drive_map.h"
#include "platform/listing.h"

class QListView;

namespace corvane::qt {

class ListingModel;
class SelectionBitmap;

// corvane::FileList over a QListView showing a Listing from the program's one
// Lister, so file lists of the same folder share one read of it. Starts on the
// process's current folder under "*.*". DblClick for a double-click on an entry and
// for Enter or Return.
class QtFileList : public QObject, public FileList {
 public:
  QtFileList(QListView* view, platform::Lister& lister, const platform::DriveMap& drives,
             QAbstractItemView::SelectionMode mode);

  int ListCount() const override;
  std::string_view List(int index) const override;
  bool Selected(int index) const override;
  bool Visible() const override;
  void setVisible(bool visible) override;

  std::string Path() const override { return path_; }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return pattern_; }
  void setPattern(const std::string& pattern) override;
  std::string FileName() const override;

  QListView* widget() const { return view_; }

 private:
  void Show(const std::string& folder, const std::string& pattern);

  QListView* view_;
  platform::Lister& lister_;
  const platform::DriveMap& drives_;
  ListingModel* model_;
  SelectionBitmap* selection_;
  std::string path_;
  std::string pattern_ = "*.*";
};

}  // namespace corvane::qt
