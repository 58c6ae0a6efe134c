// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "controls/check_box.h"
#include "controls/diagnostics.h"
#include "controls/windows.h"
#include "shared/view_mode.h"

namespace corvane {

// The mode has no variable of its own: it is Check1's value. 0 is the single mode,
// 1 the multi mode; the greyed third state is neither.
std::optional<ViewMode> ViewModeOf(const CheckBox& Check1);

// A control that shows in one mode only. Every control of the main window that has
// no row here shows in both.
struct ModeControl {
  std::string_view name;  // as in the design table
  bool single;            // shown in the single mode
  bool multi;             // shown in the multi mode
  void (*setVisible)(MainControls& c, bool visible);

  bool ShownIn(ViewMode mode) const { return mode == ViewMode::Single ? single : multi; }
};

// In the order a switch sets them.
extern const std::array<ModeControl, 7> kModeControls;

// The check box beside "Multi File Selection": shows the controls of the mode its
// value names, and points filData at Dir1's folder on entering the multi mode. The
// greyed value changes nothing.
void Check1_Click(MainControls& c, Diagnostics& log);

}  // namespace corvane
