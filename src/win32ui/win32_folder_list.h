// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/folder_list.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "paths/folder_tree.h"
#include "views/folder_list_view.h"
#include "views/system_folders.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::FolderList over an owner-drawn list box without data of its own, drawing a
// FolderListView: the folder's ancestors, the folder, its subfolders, each with a
// folder glyph. A double-click opens the row clicked, Enter the row the view says
// the keys stand on.
class Win32FolderList : public ChildControl, public FolderList, private views::RowsObserver {
 public:
  Win32FolderList(TopWindow& window, const ControlDesign& design, int id,
                  const paths::DriveMap& drives, listing::Lister& lister);

  std::string Path() const override { return folders_.Path(); }
  void setPath(const std::string& path) override;

  const std::vector<paths::FolderTreeEntry>& rows() const { return folders_.rows(); }
  // The row the list box highlights, or -1.
  int HighlightedRow() const;

  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  void OnMeasureItem(MEASUREITEMSTRUCT& item) override;
  HBRUSH OnColor(HDC dc) override;
  void OnRelayout(UINT dpi) override;

 protected:
  bool ActivateCurrent() override;

 private:
  // A folder the user opens that cannot be read is refused with a beep.
  void OpenByUser(int row);
  int RowHeight(UINT dpi) const;
  void RowsReset() override;

  views::SystemFolders system_;
  views::FolderListView folders_{system_};
};

}  // namespace corvane::win32ui
