// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/file_list.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "views/file_list_view.h"
#include "views/system_folders.h"
#include "win32ui/virtual_list.h"

namespace corvane::win32ui {

// corvane::FileList over a virtual list view, drawing a FileListView over the
// program's one Lister, so file lists of the same folder share one read of it.
// Starts on the process's current folder under "*.*".
class Win32FileList : public VirtualList, public FileList, private views::RowsObserver {
 public:
  Win32FileList(TopWindow& window, const ControlDesign& design, int id, listing::Lister& lister,
                const paths::DriveMap& drives);

  int ListCount() const override { return list_.ListCount(); }
  std::string_view List(int index) const override { return list_.List(index); }
  bool Selected(int index) const override { return list_.Selected(index); }
  bool Visible() const override { return Shown(); }
  void setVisible(bool visible) override { Show(visible); }

  std::string Path() const override { return list_.Path(); }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return list_.Pattern(); }
  void setPattern(const std::string& pattern) override;
  std::string FileName() const override { return list_.FileName(); }

  void Activated() override;

 protected:
  views::RowsView& rowsView() override { return list_; }
  const views::RowsView& rowsView() const override { return list_; }

 private:
  void RowsReset() override { ResetRows(); }

  views::SystemFolders folders_;
  views::FileListView list_{folders_};
};

}  // namespace corvane::win32ui
