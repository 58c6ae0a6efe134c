// SPDX-License-Identifier: MIT
// The drive list's rows: where it starts, and which picks are a Change.
#include <array>

#include "contract/contract.h"

namespace corvane::contract {

namespace {

// The letter a drive list's Drive names: its first character; none when empty.
std::string Letter(const DriveList& list) {
  return list.Drive().substr(0, 1);
}

// Roots beside the current folder, which never hold it.
std::string Elsewhere(DriveListDriver& d, const char* tail) {
  return d.CurrentFolder() + "-" + tail;
}

void StartsOnTheDriveHoldingTheCurrentFolder(DriveListDriver& d, Check& check) {
  const DriveList& list =
      d.Make({{'x', Elsewhere(d, "x")}, {'y', d.CurrentFolder()}, {'z', Elsewhere(d, "z")}});
  check.Equal(Letter(list), "y", "drive shown at start");
}

void StartsOnTheFirstDriveWhenNoneHoldsTheCurrentFolder(DriveListDriver& d, Check& check) {
  const DriveList& list = d.Make({{'m', Elsewhere(d, "m")}, {'n', Elsewhere(d, "n")}});
  check.Equal(Letter(list), "m", "drive shown at start");
}

void WithoutDrivesNamesNone(DriveListDriver& d, Check& check) {
  const DriveList& list = d.Make({});
  check.Equal(list.Drive(), "", "Drive");
}

void PickingAnotherDriveRaisesChangeNamingIt(DriveListDriver& d, Check& check) {
  DriveList& list =
      d.Make({{'x', Elsewhere(d, "x")}, {'y', d.CurrentFolder()}, {'z', Elsewhere(d, "z")}});
  int changes = 0;
  std::string inChange;
  list.Change = [&] {
    ++changes;
    inChange = Letter(list);
  };
  d.UserPicks('z');
  check.Equal(changes, 1, "Change events");
  check.Equal(inChange, "z", "drive named while Change runs");
  check.Equal(Letter(list), "z", "drive shown");
}

// Only another drive is a Change: picking the drive shown, at start or after a pick,
// leaves the program's handler alone.
void PickingTheDriveShownRaisesNoChange(DriveListDriver& d, Check& check) {
  DriveList& list = d.Make({{'x', Elsewhere(d, "x")}, {'y', d.CurrentFolder()}});
  int changes = 0;
  list.Change = [&] { ++changes; };
  d.UserPicks('y');
  check.Equal(changes, 0, "Change events for the drive shown at start");
  d.UserPicks('x');
  d.UserPicks('x');
  check.Equal(changes, 1, "Change events for another drive, picked twice");
  d.UserPicks('y');
  check.Equal(changes, 2, "Change events after picking back");
  check.Equal(Letter(list), "y", "drive shown");
}

constexpr std::array<Row<DriveListDriver>, 5> kDriveListRows{{
    {"StartsOnTheDriveHoldingTheCurrentFolder", StartsOnTheDriveHoldingTheCurrentFolder},
    {"StartsOnTheFirstDriveWhenNoneHoldsTheCurrentFolder",
     StartsOnTheFirstDriveWhenNoneHoldsTheCurrentFolder},
    {"WithoutDrivesNamesNone", WithoutDrivesNamesNone},
    {"PickingAnotherDriveRaisesChangeNamingIt", PickingAnotherDriveRaisesChangeNamingIt},
    {"PickingTheDriveShownRaisesNoChange", PickingTheDriveShownRaisesNoChange},
}};

}  // namespace

std::span<const Row<DriveListDriver>> DriveListRows() {
  return kDriveListRows;
}

}  // namespace corvane::contract
