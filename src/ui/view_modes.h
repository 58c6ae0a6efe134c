#pragma once

#include "controls/windows.h"

namespace corvane {

// The check box beside "Multi File Selection": 1 shows the multi mode (filData, the
// chosen list and its four buttons), 0 the single mode (lstdata alone). Any other
// value changes nothing.
void Check1_Click(MainControls& c);

}  // namespace corvane
