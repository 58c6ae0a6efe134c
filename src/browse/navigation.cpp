#include "browse/navigation.h"

#include "browse/start_folder.h"

namespace corvane {

void drvList_Change(MainControls& c, DriveTypeQuery& driveTypes) {
  if (Drive_Type(driveTypes, c.drvList.Drive()) == DriveTypeQuery::kDriveFixed) {
    c.Dir1.setPath(c.drvList.Drive());
  }
}

void Dir1_Change(MainControls& c) {
  c.lstdata.setPath(c.Dir1.Path());
  c.lstdata.setPattern(c.lblExt.Caption());
  c.filData.setPath(c.Dir1.Path());
  c.filData.setPattern(c.lblExt.Caption());
}

}  // namespace corvane
