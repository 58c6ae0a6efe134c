// SPDX-License-Identifier: MIT
#include "ui/view_modes.h"

#include "controls/failure_styles.h"

namespace corvane {

std::optional<ViewMode> ViewModeOf(const CheckBox& Check1) {
  switch (Check1.Value()) {
    case 0:
      return ViewMode::Single;
    case 1:
      return ViewMode::Multi;
    default:
      return std::nullopt;
  }
}

// One row a line reads best.
// clang-format off
const std::array<ModeControl, 7> kModeControls{{
    {"lstdata", true, false, [](MainControls& c, bool v) { c.lstdata.setVisible(v); }},
    {"filData", false, true, [](MainControls& c, bool v) { c.filData.setVisible(v); }},
    {"List1", false, true, [](MainControls& c, bool v) { c.List1.setVisible(v); }},
    {"KewlButtons3", false, true, [](MainControls& c, bool v) { c.KewlButtons3.setVisible(v); }},
    {"KewlButtons4", false, true, [](MainControls& c, bool v) { c.KewlButtons4.setVisible(v); }},
    {"KewlButtons5", false, true, [](MainControls& c, bool v) { c.KewlButtons5.setVisible(v); }},
    {"KewlButtons6", false, true, [](MainControls& c, bool v) { c.KewlButtons6.setVisible(v); }},
}};
// clang-format on

void Check1_Click(MainControls& c, Diagnostics& log) {
  const std::optional<ViewMode> mode = ViewModeOf(c.Check1);
  if (!mode) return;
  for (const ModeControl& control : kModeControls) {
    control.setVisible(c, control.ShownIn(*mode));
    // filData is pointed at the folder once it shows with the chosen list and "Add
    // Selection", before the arrows show. The folder may have gone since it was
    // listed; the switch does not depend on this refresh, so it goes on and filData
    // keeps what it showed.
    if (*mode == ViewMode::Multi && control.name == "KewlButtons3") {
      ResumeNext(log, [&] { c.filData.setPath(c.Dir1.Path()); });
    }
  }
}

}  // namespace corvane
