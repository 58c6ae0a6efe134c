// SPDX-License-Identifier: MIT
#pragma once

#include "controls/drive_type.h"
#include "controls/windows.h"

namespace corvane {

// Only a fixed disk moves the folder list; any other drive is shown and ignored.
void drvList_Change(MainControls& c, DriveTypeQuery& driveTypes);

// Both file lists follow the folder list under the pattern lblExt shows, the
// hidden one too. The chosen list is not touched.
void Dir1_Change(MainControls& c);

}  // namespace corvane
