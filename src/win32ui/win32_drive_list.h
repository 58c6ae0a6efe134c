// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/drive_list.h"
#include "paths/drive_map.h"
#include "views/drive_list_view.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::DriveList over an owner-drawn drop-down list combo box holding an entry a
// drive: its letter and volume label ("c: [SYSTEM]"), or its root where it has no
// label ("c: [C:\]"). It draws a DriveListView and forwards the user's picks.
class Win32DriveList : public ChildControl, public DriveList {
 public:
  Win32DriveList(TopWindow& window, const ControlDesign& design, int id,
                 const paths::DriveMap& drives);

  std::string Drive() const override;

  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  void OnMeasureItem(MEASUREITEMSTRUCT& item) override;
  HBRUSH OnColor(HDC dc) override;
  void OnRelayout(UINT dpi) override;

 private:
  void FitDroppedList();
  void FitField();

  views::DriveListView view_;
};

}  // namespace corvane::win32ui
