// SPDX-License-Identifier: MIT
#include "qt/qt_drive_list.h"

#include <QComboBox>

#include "qt/events.h"
#include "qt/native_path.h"

namespace corvane::qt {

QtDriveList::QtDriveList(QComboBox* box, const paths::DriveMap& drives) : box_(box), view_(drives) {
  for (int row = 0; row < view_.count(); ++row) box_->addItem(FromNative(view_.text(row)));
  box_->setCurrentIndex(view_.shown());
  // activated comes for every pick by the user, mouse or keyboard, and never for
  // the program's own setCurrentIndex.
  connect(box_, &QComboBox::activated, this, &QtDriveList::Picked);
}

std::string QtDriveList::Drive() const {
  return view_.Drive();
}

void QtDriveList::Picked(int index) {
  if (view_.Pick(index)) RaiseFromQt(Change);
}

}  // namespace corvane::qt
