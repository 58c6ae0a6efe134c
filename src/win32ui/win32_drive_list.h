// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/drive_list.h"
#include "paths/drive_map.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::DriveList over an owner-drawn drop-down list combo box holding an entry a
// drive: its letter and volume label ("c: [SYSTEM]"), or its root where it has no
// label ("c: [C:\]"). Starts on the drive of the process's current folder.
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

  const std::vector<paths::Drive> drives_;
  std::vector<std::string> texts_;  // the entries shown, one a drive
  int shown_ = -1;
};

}  // namespace corvane::win32ui
