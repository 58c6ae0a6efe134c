// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>

#include <optional>

#include "browse/start_folder.h"
#include "logic/harness.h"

namespace corvane::testing {
namespace {

// The registry value the start-up reads; every case and the ReadRegistry test store and read under
// this one key.
constexpr const char* kKey = kGameFolderValue;

struct StartCase {
  const char* name;
  std::optional<std::string> registry;  // nullopt: no value
  int shownDriveType;                   // -1: the query fails
  bool driveCExists;
  // The folder the model's process stands in, where the folder list starts before the start-up
  // moves it.
  std::string processFolder;
  std::string expectedFolder;
  int expectedChanges;  // folder changes, each filling both file lists
};

// Lets gtest print a failing case by its name alone rather than by its fields.
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class StartFolder : public ::testing::TestWithParam<StartCase> {};

// The harness always shows "d: [/data]" in the drive list, so the drive-type answer for "d:\"
// decides whether the registry folder is tried.
TEST_P(StartFolder, EndsWhereTheRegistryAndTheShownDriveSay) {
  const StartCase& c = GetParam();
  Harness h(c.processFolder, "d: [/data]");
  h.fs.AddFiles("D:\\Work", Names({"w.txt"}));
  h.fs.AddFiles("C:\\UnrealTournament", Names({"UnrealTournament.ini"}));
  h.fs.AddFiles("E:\\Games\\UT", Names({"net.ini"}));
  if (!c.driveCExists) {
    h.fs.RemoveFolder("C:\\UnrealTournament");
    h.fs.RemoveFolder("C:\\");
  }
  if (c.registry) h.svc.registry.values[kKey] = *c.registry;
  // -1 makes every drive-type query fail instead of answering a code.
  if (c.shownDriveType < 0) {
    h.svc.driveTypes.fails = true;
  } else {
    h.svc.driveTypes.codes["d:\\"] = c.shownDriveType;
  }

  auto& m = h.Open();

  EXPECT_EQ(m.Dir1.Path(), c.expectedFolder);
  // Only real moves count: AlreadyAtTheRootOfC gives 0 because the folder list already shows C:\.
  EXPECT_EQ(m.Dir1.changes, c.expectedChanges);
  // Both file lists follow, the hidden one too; the drive list is never written.
  EXPECT_EQ(m.lstdata.Path(), c.expectedFolder);
  EXPECT_EQ(m.filData.Path(), c.expectedFolder);
  EXPECT_EQ(m.drvList.Drive(), "d: [/data]");
  // The drive tested is the one the drive list shows, never the folder's.
  if (c.registry && !c.registry->empty()) {
    // There is exactly one query, for the drive list's "d:\", even when the registry folder lies
    // on E: as in FolderOnNetworkDriveWhileShownDriveIsFixed.
    ASSERT_EQ(h.svc.driveTypes.queries.size(), 1u);
    EXPECT_EQ(h.svc.driveTypes.queries[0], "d:\\");
  } else {
    EXPECT_TRUE(h.svc.driveTypes.queries.empty());
  }
  EXPECT_TRUE(h.svc.messages.shown.empty());
  // The main window is first shown only after the start folder is settled, so it shows the final
  // folder.
  EXPECT_EQ(h.windows.mainPathWhenShown, c.expectedFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFolder,
    ::testing::Values(
        StartCase{"NoValue", std::nullopt, 3, true, "D:\\Work", "C:\\", 1},
        StartCase{"EmptyValue", "", 3, true, "D:\\Work", "C:\\", 1},
        StartCase{"FolderOnFixedDisk", "C:\\UnrealTournament", 3, true, "D:\\Work",
                  "C:\\UnrealTournament", 2},
        StartCase{"FolderGone", "C:\\UT99", 3, true, "D:\\Work", "C:\\", 1},
        StartCase{"ShownDriveIsCdRom", "C:\\UnrealTournament", 5, true, "D:\\Work", "C:\\", 1},
        StartCase{"ShownDriveIsNetwork", "C:\\UnrealTournament", 4, true, "D:\\Work", "C:\\", 1},
        StartCase{"ShownDriveIsRemovable", "C:\\UnrealTournament", 2, true, "D:\\Work", "C:\\", 1},
        StartCase{"DriveQueryFailsSoTheFolderIsTried", "C:\\UnrealTournament", -1, true, "D:\\Work",
                  "C:\\UnrealTournament", 2},
        StartCase{"FolderOnNetworkDriveWhileShownDriveIsFixed", "E:\\Games\\UT", 3, true,
                  "D:\\Work", "E:\\Games\\UT", 2},
        StartCase{"NoDriveCKeepsTheLoadFolder", std::nullopt, 3, false, "D:\\Work", "D:\\Work", 0},
        StartCase{"NoDriveCButTheRegistryFolderOpens", "E:\\Games\\UT", 3, false, "D:\\Work",
                  "E:\\Games\\UT", 1},
        StartCase{"AlreadyAtTheRootOfC", std::nullopt, 3, true, "C:\\", "C:\\", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartFolderSteps, TwipsFailingIsSkippedAndTheRestRuns) {
  Harness h("D:\\Work");
  h.fs.AddFiles("D:\\Work", Names({"w.txt"}));
  h.svc.screen.fails = true;
  auto& m = h.Open();
  EXPECT_EQ(m.Dir1.Path(), "C:\\");
}

TEST(StartFolderSteps, NothingRunsBeforeThePressAndLoadRunsBeforeTheWindowShows) {
  Harness h("D:\\Work");
  h.fs.AddFiles("D:\\Work", Names({"w.txt"}));
  h.fs.AddFiles("C:\\UnrealTournament", Names({"x.ini"}));
  h.svc.registry.values[kKey] = "C:\\UnrealTournament";
  h.svc.driveTypes.codes["c:\\"] = 3;
  // Start alone reads nothing and creates no main window; only the splash press runs the registry
  // read and the load.
  h.app.Start();
  EXPECT_EQ(h.svc.registry.reads, 0);
  EXPECT_EQ(h.windows.main(), nullptr);
  h.windows.PressSplash(2);  // any button
  EXPECT_EQ(h.svc.registry.reads, 1);
  // The load has already moved to the registry folder before the main window is shown, and the
  // splash is hidden.
  EXPECT_EQ(h.windows.mainPathWhenShown, "C:\\UnrealTournament");
  EXPECT_FALSE(h.windows.state(WindowName::frmSplash).shown);
  EXPECT_TRUE(h.windows.state(WindowName::frmMain).shown);
}

TEST(ReadRegistry, NeverFailsAndGivesEmptyTextForAnythingUnreadable) {
  model::ModelRegistry reg;
  model::ModelDiagnostics log;
  // An unset key gives empty text rather than a failure and records exactly one skipped entry in
  // the diagnostics log.
  EXPECT_EQ(Reg::ReadRegistry(reg, kKey, log), "");
  // The failed read leaves a trace for developers, nothing for the user.
  EXPECT_EQ(log.skipped.size(), 1u);
  reg.values[kKey] = "C:\\UT";
  EXPECT_EQ(Reg::ReadRegistry(reg, kKey, log), "C:\\UT");
}

TEST(DriveType, QueriesTheFirstCharacterWithColonBackslash) {
  struct Row {
    std::string text, root;
  };
  // Each text becomes its first character plus ":\", case kept. "c: [/]" queries "c:\", "C"
  // queries "C:\", and empty text queries ":\". The last row shows that a leading character of
  // more than one byte is taken whole.
  const Row rows[] = {{"c: [/]", "c:\\"},
                      {"C", "C:\\"},
                      {"", ":\\"},
                      {"D:\\Games", "D:\\"},
                      {"\xc3\xa9x", "\xc3\xa9:\\"}};
  for (const Row& row : rows) {
    model::ModelDriveTypes q;
    // The answer 5 is set only for the expected root, so 5 coming back together with the single
    // recorded query confirms which root was asked.
    q.codes[row.root] = 5;
    EXPECT_EQ(Drive_Type(q, row.text), 5) << row.text;
    ASSERT_EQ(q.queries.size(), 1u);
    EXPECT_EQ(q.queries[0], row.root);
  }
}

}  // namespace
}  // namespace corvane::testing
