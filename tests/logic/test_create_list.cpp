// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "logic/harness.h"
#include "output/create_list.h"
#include "output/mdl_list.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "ui/view_modes.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps \r\n as written, so the tests can check the exact bytes.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Create List through the real list files of this system, in a temporary folder.
class CreateList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name holds the run's random seed and the test's name so that no two tests share a
    // folder; remove_all clears anything left over.
    dir = fs::temp_directory_path() /
          ("corvane-create-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // C:\Maps lists as a.unr, b.unr, c.txt, the order in which the single mode writes them.
    h.fs.AddFiles("C:\\Maps", Names({"b.unr", "a.unr", "c.txt"}));
    auto& m = h.Open();
    m.Dir1.setPath("C:\\Maps");
  }
  void TearDown() override { fs::remove_all(dir); }

  void Press() {
    Services real{.Messages = h.svc.messages,
                  .Registry = h.svc.registry,
                  .DriveTypes = h.svc.driveTypes,
                  .Pointer = h.svc.cursor,
                  .Display = h.svc.screen,
                  .Files = *files,
                  .Log = h.svc.log};
    // The harness's services write to memory; this handler writes real files, in the
    // mode that the window's wiring reads from Check1.
    MainControls& c = h.main().controls;
    const std::optional<ViewMode> mode = ViewModeOf(c.Check1);
    // ASSERT here returns only from Press, not from the test, but still marks the test failed.
    ASSERT_TRUE(mode.has_value());
    cmdCreate_Click(c, real, *mode);
  }
  // Multi turns on the multi mode and fills List1 directly; with no names it leaves the chosen
  // list empty.
  void Multi(std::initializer_list<const char*> chosen) {
    h.main().Check1.UserClick();
    for (const char* n : chosen) h.main().List1.AddItem(n);
  }
  // One "title: text" line per message box, so an empty string means none was shown.
  std::string Messages() {
    std::string all;
    for (const auto& m : h.svc.messages.shown) all += m.title + ": " + m.text + "\n";
    return all;
  }

  fs::path dir;
  Harness h;
  std::unique_ptr<ListFileSystem> files = platform::MakeSystemListFiles();
};

TEST_F(CreateList, SingleModeAppendsEveryEntryWithCrLf) {
  const fs::path target = dir / "list.txt";
  // One queued answer per Press: each press takes the next, and both name the same file.
  h.main().Com1.Answer(target.string());
  h.main().Com1.Answer(target.string());
  Press();
  EXPECT_EQ(Read(target), "a.unr\r\nb.unr\r\nc.txt\r\n");
  Press();  // two in a row: the names twice
  EXPECT_EQ(Read(target), "a.unr\r\nb.unr\r\nc.txt\r\na.unr\r\nb.unr\r\nc.txt\r\n");
  ASSERT_EQ(h.main().Com1.uses.size(), 2u);
  // Every dialog use asks for a cancel error and carries the same flags.
  for (const auto& use : h.main().Com1.uses) {
    EXPECT_TRUE(use.cancelError);
    EXPECT_EQ(use.flags, 10);
  }
  EXPECT_EQ(h.main().Com1.uses[1].startName, target.string());  // starts from the last file
  EXPECT_EQ(Messages(), "");
}

// The dialog asks about an existing file in words that say what the mode will do to
// it, not the system's "replace it?" before an append.
TEST_F(CreateList, TheQuestionForAnExistingFileSaysWhatTheModeDoes) {
  // The first question comes in the single mode, the second after Multi switches to the multi
  // mode; Cancel lets the dialog record its question without anything being written.
  h.main().Com1.Cancel();
  Press();
  Multi({"a.unr"});
  h.main().Com1.Cancel();
  Press();
  ASSERT_EQ(h.main().Com1.uses.size(), 2u);
  EXPECT_EQ(h.main().Com1.uses[0].question,
            "list.txt already exists.\nDo you want to add the names to the end of it?");
  EXPECT_EQ(h.main().Com1.uses[1].question,
            "list.txt already exists.\nDo you want to replace it with the chosen names?");
}

TEST_F(CreateList, MultiModeReplacesTheFileWithTheChosenList) {
  const fs::path target = dir / "list.txt";
  // Three old lines that the multi mode must replace, not keep.
  WriteFile(target, "old1\r\nold2\r\nold3\r\n");
  Multi({"z.unr", "Map.unr", "a.txt"});
  h.main().Com1.Answer(target.string());
  Press();
  EXPECT_EQ(Read(target), "z.unr\r\nMap.unr\r\na.txt\r\n");
  ASSERT_EQ(h.main().Com1.uses.size(), 1u);  // one dialog, not two
}

TEST_F(CreateList, AppendingAfterALastLineWithoutBreakStartsANewLine) {
  const fs::path target = dir / "list.txt";
  // The last line has no break, so the append must write \r\n before a.unr.
  WriteFile(target, "first\r\nlast");
  h.main().Com1.Answer(target.string());
  Press();
  EXPECT_EQ(Read(target), "first\r\nlast\r\na.unr\r\nb.unr\r\nc.txt\r\n");
}

TEST_F(CreateList, EmptyListsCreateOrKeepTheFile) {
  // The listing follows setPattern, not the caption, so both are set, which leaves lstdata empty.
  h.main().lblExt.setCaption("*.none");
  h.main().lstdata.setPattern("*.none");
  const fs::path missing = dir / "new.txt";
  const fs::path existing = dir / "old.txt";
  const fs::path unended = dir / "unended.txt";
  WriteFile(existing, "keep\r\n");
  WriteFile(unended, "KEEP");  // nothing to append: its last line stays unended
  h.main().Com1.Answer(missing.string());
  h.main().Com1.Answer(existing.string());
  h.main().Com1.Answer(unended.string());
  // Three presses in the single mode with nothing to write: the missing file is created empty and
  // the others keep their bytes.
  Press();
  Press();
  Press();
  EXPECT_TRUE(fs::exists(missing));
  EXPECT_EQ(Read(missing), "");
  EXPECT_EQ(Read(existing), "keep\r\n");
  EXPECT_EQ(Read(unended), "KEEP");
  // In the multi mode an empty chosen list replaces the existing file with an empty one.
  Multi({});
  h.main().Com1.Answer(existing.string());
  Press();
  EXPECT_TRUE(fs::exists(existing));
  EXPECT_EQ(Read(existing), "");
}

TEST_F(CreateList, CancelWritesNothingAndSaysNothing) {
  h.main().Com1.Cancel();
  Press();
  // The folder stays empty, so cancelling creates no file.
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(Messages(), "");
}

TEST_F(CreateList, FailuresAreReportedAndTheNextCreateListWorks) {
#ifdef _WIN32
  GTEST_SKIP()
      << "the descriptions and /dev/full are this system's; the Windows tests cover its own";
#endif
  struct Row {
    fs::path target;
    std::string description;
  };
  fs::create_directories(dir / "folder");
  // A folder as target, a target in a folder that doesn't exist, and a device that reports a full
  // disk; each must give one message with the system's description.
  const Row rows[] = {{dir / "folder", "Is a directory"},
                      {dir / "missing" / "list.txt", "No such file or directory"},
                      {"/dev/full", "No space left on device"}};
  for (const Row& row : rows) {
    // Cleared for each row so that each row's count holds only its own message.
    h.svc.messages.shown.clear();
    h.main().Com1.Answer(row.target.string());
    Press();
    ASSERT_EQ(h.svc.messages.shown.size(), 1u) << row.target;
    EXPECT_EQ(h.svc.messages.shown[0],
              (model::Message{"An error has occured " + row.description, "Corvane"}));
  }
  h.svc.messages.shown.clear();
  // After the three failures a plain file is still written whole, with no message.
  h.main().Com1.Answer((dir / "ok.txt").string());
  Press();
  EXPECT_EQ(Read(dir / "ok.txt"), "a.unr\r\nb.unr\r\nc.txt\r\n");
  EXPECT_EQ(Messages(), "");
}

// All or nothing: a name that cannot be written leaves an existing file as it was,
// and a file that did not exist is not created.
TEST_F(CreateList, NameWithALineBreakLeavesTheFileAsItWas) {
  const fs::path target = dir / "list.txt";
  const fs::path missing = dir / "new.txt";
  WriteFile(target, "old1\r\nold2");
  Multi({"one", "two\nthree", "four"});
  h.main().Com1.Answer(target.string());
  h.main().Com1.Answer(missing.string());
  // Both presses fail on "two\nthree": the existing file keeps its unended last line and the
  // missing one is never created, and each press shows its own message.
  Press();
  Press();
  EXPECT_EQ(Read(target), "old1\r\nold2");
  EXPECT_FALSE(fs::exists(missing));
  ASSERT_EQ(h.svc.messages.shown.size(), 2u);
  EXPECT_EQ(h.svc.messages.shown[0].text,
            "An error has occured the name \"two\\nthree\" holds a line break");
  EXPECT_EQ(h.svc.messages.shown[0].title, "Corvane");
}

TEST_F(CreateList, HundredThousandEntriesAreWrittenWhole) {
  const fs::path target = dir / "big.txt";
  h.main().Check1.UserClick();
  std::string expected;
  // A hundred thousand names, each expected with its \r\n, so the whole file must come out
  // complete and in order.
  for (int i = 0; i < 100000; ++i) {
    const std::string name = "n" + std::to_string(i);
    h.main().List1.AddItem(name);
    expected += name + "\r\n";
  }
  h.main().Com1.Answer(target.string());
  Press();
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(Read(target), expected);
}

TEST(Writers, FailureMidwayLeavesTheFileAsItWasAndSaysSo) {
  model::ModelListFileSystem files;
  model::ModelMessageBox messages;
  model::ModelListBox list(true);
  for (const char* n : {"a", "b", "c"}) list.AddItem(n);
  files.files["x"] = "old\r\n";
  files.failingWrite = 3;  // "b" itself
  // The model store fails partway, so the save is rolled back rather than committed and x keeps
  // its old bytes.
  mdlList::SaveListBoxList("x", list, files, messages);
  EXPECT_EQ(files.files["x"], "old\r\n");
  EXPECT_EQ(files.commits, 0);
  EXPECT_EQ(files.rollbacks, 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            (model::Message{"An error has occured No space left on device", "Corvane"}));
  // The next one works.
  messages.shown.clear();
  // The second save replaces old\r\n with the three names, so the earlier failure leaves no trace
  // on the next save.
  mdlList::SaveListBoxList("x", list, files, messages);
  EXPECT_EQ(files.files["x"], "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace corvane::testing
