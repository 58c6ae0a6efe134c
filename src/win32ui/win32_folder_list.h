// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/folder_list.h"
#include "platform/drive_map.h"
#include "platform/folder_tree.h"
#include "platform/listing.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::FolderList over an owner-drawn list box without data of its own: the
// folder's ancestors, the folder, its subfolders, each with a folder glyph, from the
// toolkit-free folder tree. A double-click or Enter opens the current row.
class Win32FolderList : public ChildControl, public FolderList {
 public:
  Win32FolderList(TopWindow& window, const ControlDesign& design, int id,
                  const platform::DriveMap& drives, platform::Lister& lister);

  std::string Path() const override { return path_; }
  void setPath(const std::string& path) override;

  const std::vector<platform::FolderTreeEntry>& rows() const { return rows_; }
  // The row with the selection, or -1.
  int CurrentRow() const;

  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  void OnMeasureItem(MEASUREITEMSTRUCT& item) override;
  HBRUSH OnColor(HDC dc) override;
  void OnRelayout(UINT dpi) override;

 protected:
  bool ActivateCurrent() override;

 private:
  // Shows a folder; true when it is another folder than before.
  bool Open(const std::string& path);
  // A folder the user opens that cannot be read is refused with a beep.
  void OpenByUser(int row);
  int RowHeight(UINT dpi) const;

  const platform::DriveMap& drives_;
  platform::Lister& lister_;
  std::vector<platform::FolderTreeEntry> rows_;
  std::string path_;
};

}  // namespace corvane::win32ui
