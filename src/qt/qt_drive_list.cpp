// SPDX-License-Identifier: MIT
#include "qt/qt_drive_list.h"

#include <QComboBox>

#include "paths/native_path.h"
#include "qt/events.h"
#include "qt/native_path.h"

namespace corvane::qt {

QtDriveList::QtDriveList(QComboBox* box, const paths::DriveMap& drives)
    : box_(box), drives_(drives.drives()) {
  for (const paths::Drive& drive : drives_) box_->addItem(FromNative(drive.text()));
  if (!drives_.empty()) {
    shown_ = 0;
    const auto start = drives.StartDrive(paths::CurrentFolder());
    for (std::size_t i = 0; i < drives_.size(); ++i) {
      if (drives_[i].letter == start->letter) shown_ = static_cast<int>(i);
    }
    box_->setCurrentIndex(shown_);
  }
  // activated comes for every pick by the user, mouse or keyboard, and never for
  // the program's own setCurrentIndex; only a pick of another drive is a Change.
  connect(box_, &QComboBox::activated, this, &QtDriveList::Picked);
}

std::string QtDriveList::Drive() const {
  if (shown_ < 0) return {};
  return drives_[static_cast<std::size_t>(shown_)].text();
}

void QtDriveList::Picked(int index) {
  if (index == shown_ || index < 0) return;
  shown_ = index;
  RaiseFromQt(Change);
}

}  // namespace corvane::qt
