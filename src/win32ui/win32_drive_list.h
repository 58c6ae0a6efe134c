// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/drive_list.h"
#include "platform/drive_map.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

// corvane::DriveList over an owner-drawn drop-down list combo box holding the drive
// map's texts ("c: [C:\]"). Starts on the drive of the process's current folder.
class Win32DriveList : public ChildControl, public DriveList {
 public:
  Win32DriveList(TopWindow& window, const ControlDesign& design, int id,
                 const platform::DriveMap& drives);

  std::string Drive() const override;

  void OnCommand(WORD code) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  void OnMeasureItem(MEASUREITEMSTRUCT& item) override;
  HBRUSH OnColor(HDC dc) override;

 private:
  const std::vector<platform::Drive> drives_;
  int shown_ = -1;
};

}  // namespace corvane::win32ui
