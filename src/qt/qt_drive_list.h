// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <vector>

#include "controls/drive_list.h"
#include "paths/drive_map.h"

class QComboBox;

namespace corvane::qt {

// corvane::DriveList over a QComboBox listing the drive map's drives. It starts on
// the drive of the process's current folder; Change when the user picks another.
class QtDriveList : public QObject, public DriveList {
 public:
  QtDriveList(QComboBox* box, const paths::DriveMap& drives);
  std::string Drive() const override;
  QComboBox* widget() const { return box_; }

 private:
  void Picked(int index);

  QComboBox* box_;
  std::vector<paths::Drive> drives_;
  int shown_ = -1;
};

}  // namespace corvane::qt
