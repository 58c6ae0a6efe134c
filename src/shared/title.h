// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace corvane {

// The program's name: the main window's caption, the title of the writer's messages
// and the application's name on the desktop.
inline constexpr std::string_view kAppTitle = "Corvane";

}  // namespace corvane
