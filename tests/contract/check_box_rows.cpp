// SPDX-License-Identifier: MIT
// The check box's rows: Value, a user's click, values refused.
#include <array>

#include "contract/contract.h"
#include "contract/row_helpers.h"

namespace corvane::contract {

namespace {

void ValueReadsBackWithoutClick(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  int clicks = 0;
  // The handler counts any Click raised while the values are written.
  box.Click = [&] { ++clicks; };
  // Every value from 0 to 2 is written, including repeats and a return to 0. Each write must read
  // back as written and raise no Click.
  for (int value : {1, 2, 0, 2, 1, 0}) {
    box.setValue(value);
    check.Equal(box.Value(), value, "Value after setValue(" + std::to_string(value) + ")");
  }
  check.Equal(clicks, 0, "Click events for setValue");
}

void AUserClickTicksOrClearsThenRaisesClick(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  std::vector<int> seen;
  // The handler reads Value during the event, which shows that the new value is already in place
  // before Click runs.
  box.Click = [&] { seen.push_back(box.Value()); };
  box.setValue(0);
  d.UserClicks();
  d.UserClicks();
  box.setValue(2);
  // Trace: 0 is clicked to 1, 1 is clicked to 0, setValue(2) raises nothing, and 2 is clicked to
  // 1. So Click sees {1, 0, 1}.
  d.UserClicks();  // a greyed box ticks
  check.Equal(seen, {1, 0, 1}, "Value in each Click");
  check.Equal(box.Value(), 1, "Value afterwards");
}

void AValueOutOfRangeIsRefused(CheckBoxDriver& d, Check& check) {
  CheckBox& box = d.box();
  box.setValue(1);
  // 3 and -1 lie just outside 0..2. After each refusal the earlier value 1 must still be read
  // back.
  for (int value : {3, -1}) {
    const std::string what = "setValue(" + std::to_string(value) + ")";
    check.RefusesWith([&] { box.setValue(value); }, kBadValue, what);
    check.Equal(box.Value(), 1, "Value after " + what);
  }
}

// The size in the array type must match the number of rows listed.
constexpr std::array<Row<CheckBoxDriver>, 3> kCheckBoxRows{{
    {"ValueReadsBackWithoutClick", ValueReadsBackWithoutClick},
    {"AUserClickTicksOrClearsThenRaisesClick", AUserClickTicksOrClearsThenRaisesClick},
    {"AValueOutOfRangeIsRefused", AValueOutOfRangeIsRefused},
}};

}  // namespace

std::span<const Row<CheckBoxDriver>> CheckBoxRows() {
  // The span views a static array, so it stays valid for the rest of the program.
  return kCheckBoxRows;
}

}  // namespace corvane::contract
