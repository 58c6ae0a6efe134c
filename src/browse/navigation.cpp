// SPDX-License-Identifier: MIT
#include "browse/navigation.h"

#include "browse/start_folder.h"

namespace corvane {

void drvList_Change(MainControls& c, DriveTypeQuery& driveTypes) {
  // Only the first character of the drive text is asked about; a fixed disk's whole drive text
  // becomes Dir1's path.
  if (Drive_Type(driveTypes, c.drvList.Drive()) == DriveTypeQuery::kDriveFixed) {
    c.Dir1.setPath(c.drvList.Drive());
  }
}

void Dir1_Change(MainControls& c) {
  // Each list takes the path first and then the pattern; both get the same values.
  for (FileList* list : BothFileLists(c)) {
    list->setPath(c.Dir1.Path());
    list->setPattern(c.lblExt.Caption());
  }
}

}  // namespace corvane
