// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "controls/drive_list.h"
#include "paths/drive_map.h"
#include "views/drive_list_view.h"

class QComboBox;

namespace corvane::qt {

// corvane::DriveList over a QComboBox drawing a DriveListView of the drive map's
// drives: it forwards the user's picks, the view says which drive is shown.
class QtDriveList : public QObject, public DriveList {
 public:
  QtDriveList(QComboBox* box, const paths::DriveMap& drives);
  std::string Drive() const override;
  QComboBox* widget() const { return box_; }

 private:
  void Picked(int index);

  QComboBox* box_;
  views::DriveListView view_;
};

}  // namespace corvane::qt
