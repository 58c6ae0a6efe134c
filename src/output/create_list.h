// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/services.h"
#include "controls/windows.h"
#include "shared/view_mode.h"

namespace corvane {

// "Create List" in the view mode the caller read from Check1: asks for a file in the
// Save As dialog and writes lstdata (single mode, appended) or the chosen list (multi
// mode, replacing the file). Any failure of its own steps, a cancelled dialog
// included, ends it silently.
void cmdCreate_Click(MainControls& c, Services& s, ViewMode mode);

// What the Save As dialog asks before it returns an existing file, in a mode: the
// single mode adds the names to its end, the multi mode replaces it.
std::string ExistingFileQuestion(ViewMode mode, const std::string& name);

}  // namespace corvane
