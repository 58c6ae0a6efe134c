// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "logic/harness.h"

namespace corvane::testing {
namespace {

// Fixture with ten names in C:\Files and two in C:\Other, a main window standing in C:\Files, and
// one entry in List1 that every pattern change must leave alone.
class ExtensionDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ten names differ in case, doubled dots, blanks, a missing extension and a semicolon, so
    // each typed pattern in the table picks out a different subset.
    h.fs.AddFiles("C:\\Files", Names({"a.txt", "b.TXT", "c.doc", "d.txt.bak", "e..txt", "f txt",
                                      "g. txt", "noext", "x.txt;doc", "h.ini"}));
    h.fs.AddFiles("C:\\Other", Names({"o.txt", "o.doc"}));
    auto& m = h.Open();
    // The files are added before the folder is set, so the first listing of the main window
    // already holds all ten.
    m.Dir1.setPath("C:\\Files");
    // List1 holds an entry of its own so the tests can check that a new pattern never touches it.
    m.List1.AddItem("kept.unr");
  }
  // Pressing cmdAdd shows the extension dialog. While that dialog exists, a second press returns
  // the same one with its text, so a test may call this more than once.
  model::ModelExt& OpenDialog() {
    h.main().cmdAdd.Press();
    return *h.windows.ext();
  }
  // KewlButtons2 acts as OK: it applies the typed text as the pattern and closes the dialog.
  void TypeAndOk(const std::string& text) {
    auto& ext = OpenDialog();
    ext.txtExtExt.setText(text);
    ext.KewlButtons2.Press();
  }
  Harness h;
};

// One row of the table: the text typed into the dialog and the names both file lists must show
// afterwards.
struct TypedCase {
  std::string typed;
  std::vector<std::string> listed;
};

// Cuts the typed text at 16 characters in test output, so the one-mebibyte case prints as sixteen
// a's and an ellipsis.
void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << '"' << c.typed.substr(0, 16) << (c.typed.size() > 16 ? "...\"" : "\"");
}

class TypedText : public ExtensionDialog, public ::testing::WithParamInterface<TypedCase> {};

// Whatever is typed, even blanks, path pieces or a mebibyte of letters, becomes "*." plus the text
// in the caption and in both lists. Only the names that match differ.
TEST_P(TypedText, BecomesThePatternOfBothListsExactlyAsTyped) {
  const TypedCase& c = GetParam();
  TypeAndOk(c.typed);
  auto& m = h.main();
  EXPECT_EQ(m.lblExt.Caption(), "*." + c.typed);
  EXPECT_EQ(m.lstdata.Pattern(), "*." + c.typed);
  EXPECT_EQ(m.filData.Pattern(), "*." + c.typed);
  EXPECT_EQ(m.lstdata.entries(), c.listed);
  EXPECT_EQ(m.filData.entries(), c.listed);  // the hidden list too
  EXPECT_EQ(m.List1.entries(), Names({"kept.unr"}));
  EXPECT_EQ(h.windows.ext(), nullptr);  // closed
  // No text in the table is empty, so none brings up a message. "   " counts as text here.
  EXPECT_TRUE(h.svc.messages.shown.empty());
}

// For "txt" the pattern "*.txt" matches b.TXT regardless of case and e..txt, but not d.txt.bak or
// x.txt;doc. For ".txt" only e..txt matches "*..txt". "*" gives "*.*", which also lists noext.
// Path-like and huge patterns list nothing and do not reach C:\Other.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedText,
    ::testing::Values(TypedCase{"txt", Names({"a.txt", "b.TXT", "e..txt"})},
                      TypedCase{".txt", Names({"e..txt"})},
                      // Two patterns, "*.txt" and "doc"; no file is called doc.
                      TypedCase{"txt;doc", Names({"a.txt", "b.TXT", "e..txt"})},
                      TypedCase{" txt", Names({"g. txt"})},
                      // Blanks at the ends of a pattern are dropped, as Windows drops
                      // them: no file name can end in one there.
                      TypedCase{"txt ", Names({"a.txt", "b.TXT", "e..txt"})},
                      TypedCase{"*", Names({"a.txt", "b.TXT", "c.doc", "d.txt.bak", "e..txt",
                                            "f txt", "g. txt", "h.ini", "noext", "x.txt;doc"})},
                      TypedCase{"   ", Names({})}, TypedCase{"../x", Names({})},
                      TypedCase{"*/*", Names({})}, TypedCase{"\\..\\Other\\*", Names({})},
                      TypedCase{std::string(1 << 20, 'a'), Names({})}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// An empty text brings up the message "No extension!" titled "Error!". The dialog stays shown, and
// the main window keeps "*.*" with all ten names.
TEST_F(ExtensionDialog, EmptyTextIsRefusedAndTheDialogStays) {
  auto& ext = OpenDialog();
  ext.KewlButtons2.Press();
  ASSERT_EQ(h.svc.messages.shown.size(), 1u);
  EXPECT_EQ(h.svc.messages.shown[0], (model::Message{"No extension!", "Error!"}));
  EXPECT_EQ(h.windows.ext(), &ext);
  EXPECT_TRUE(h.windows.state(WindowName::frmExt).shown);
  EXPECT_EQ(h.main().lblExt.Caption(), "*.*");
  EXPECT_EQ(h.main().lstdata.ListCount(), 10);
}

// Repeated presses reuse one dialog, so it is created once. OK destroys it, so the next press
// creates a second dialog whose text is empty again.
TEST_F(ExtensionDialog, OneDialogKeepsItsTextUntilOkThenComesBackEmpty) {
  auto& ext = OpenDialog();
  ext.txtExtExt.setText("do");
  auto& again = OpenDialog();
  EXPECT_EQ(&again, &ext);
  EXPECT_EQ(again.txtExtExt.Text(), "do");
  EXPECT_EQ(h.windows.state(WindowName::frmExt).creations, 1);
  again.txtExtExt.setText("doc");
  again.KewlButtons2.Press();
  EXPECT_FALSE(h.windows.state(WindowName::frmExt).created);
  auto& fresh = OpenDialog();
  EXPECT_EQ(fresh.txtExtExt.Text(), "");
  EXPECT_EQ(h.windows.state(WindowName::frmExt).creations, 2);
  // "OK" does not bring the main window back.
  EXPECT_EQ(std::count(h.windows.shows.begin(), h.windows.shows.end(), WindowName::frmMain), 1);
}

// KewlButtons1 acts as Cancel: the dialog goes away, nothing is filtered, and the main window is
// shown again as the last show.
TEST_F(ExtensionDialog, CancelLeavesEverythingAndShowsTheMainWindow) {
  auto& ext = OpenDialog();
  ext.txtExtExt.setText("txt");
  // The entries are taken after typing, so the check also proves that typing alone filters
  // nothing.
  const auto before = h.main().lstdata.entries();
  ext.KewlButtons1.Press();
  EXPECT_EQ(h.windows.ext(), nullptr);
  EXPECT_EQ(h.main().lblExt.Caption(), "*.*");
  EXPECT_EQ(h.main().lstdata.entries(), before);
  EXPECT_EQ(h.windows.shows.back(), WindowName::frmMain);
  EXPECT_EQ(OpenDialog().txtExtExt.Text(), "");
}

TEST_F(ExtensionDialog, CloseBoxDropsTheDialogWithoutShowingTheMainWindow) {
  auto& ext = OpenDialog();
  ext.txtExtExt.setText("txt");
  // The count is taken before the close box, so any show of the main window would raise it.
  const auto shows = h.windows.shows.size();
  h.windows.CloseBox(WindowName::frmExt);
  EXPECT_EQ(h.windows.shows.size(), shows);
  EXPECT_FALSE(h.app.Exists(WindowName::frmExt));
  EXPECT_EQ(h.main().lblExt.Caption(), "*.*");
  EXPECT_EQ(OpenDialog().txtExtExt.Text(), "");
}

// The pattern survives a change of folder. After Check1 switches to the multi mode, OK applies the
// new pattern to filData and still leaves List1 alone.
TEST_F(ExtensionDialog, PatternHoldsThroughFolderChangesInBothModes) {
  TypeAndOk("doc");
  auto& m = h.main();
  m.Dir1.setPath("C:\\Other");
  EXPECT_EQ(m.lstdata.entries(), Names({"o.doc"}));
  m.Check1.UserClick();
  EXPECT_EQ(m.filData.entries(), Names({"o.doc"}));
  TypeAndOk("txt");  // in the multi mode
  EXPECT_EQ(m.filData.entries(), Names({"o.txt"}));
  EXPECT_EQ(m.List1.entries(), Names({"kept.unr"}));
}

// The dialog does not block the main window. The folder changes under "*.*" to two names, and only
// OK narrows the list to "doc".
TEST_F(ExtensionDialog, MainWindowStaysUsableWhileTheDialogIsOpen) {
  auto& ext = OpenDialog();
  ext.txtExtExt.setText("doc");
  h.main().Dir1.setPath("C:\\Other");
  EXPECT_EQ(h.main().lstdata.ListCount(), 2);
  ext.KewlButtons2.Press();
  EXPECT_EQ(h.main().lstdata.entries(), Names({"o.doc"}));
}

}  // namespace
}  // namespace corvane::testing
