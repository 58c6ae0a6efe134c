// SPDX-License-Identifier: MIT
#pragma once

namespace corvane {

// The main window's two views: the single mode shows lstdata alone, the multi mode
// filData, the chosen list and its four buttons. Which controls show is the ui's
// business (ui/view_modes.h); Create List only needs to know which list to write.
enum class ViewMode { Single, Multi };

}  // namespace corvane
