// SPDX-License-Identifier: MIT
#pragma once

#include "controls/services.h"
#include "controls/windows.h"

namespace corvane {

// "Create List": asks for a file in the Save As dialog and writes lstdata (single
// mode, appended) or the chosen list (multi mode, replacing the file). Any failure
// of its own steps, a cancelled dialog included, ends it silently.
void cmdCreate_Click(MainControls& c, Services& s);

}  // namespace corvane
