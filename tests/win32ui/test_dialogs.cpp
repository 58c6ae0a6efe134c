// SPDX-License-Identifier: MIT
// The message box and the Save As dialog, answered the way a user does: the dialog
// is found among the windows, typed into, and its button pressed.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "controls/failure.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/text.h"
#include "win32ui/win32_services.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::testing::TempFolder;

namespace {

// The Save As dialog's file name box (Explorer style: an edit inside a combo box).
HWND FileNameBox(HWND dialog) {
  for (int id : {0x47c, 0x480}) {  // cmb13, edt1
    HWND control = GetDlgItem(dialog, id);
    if (!control || !IsWindowVisible(control)) continue;
    if (HWND edit = uitest::FindChild(control, L"Edit")) return edit;
    return control;
  }
  return nullptr;
}

void TypeAndSave(HWND dialog, const std::wstring& path) {
  HWND box = FileNameBox(dialog);
  ASSERT_NE(box, nullptr);
  uitest::TypeInto(box, path);
  uitest::PressButton(dialog, IDOK);
}

}  // namespace

TEST(Dialogs, TheMessageBoxShowsTextAndTitleWithOnlyOk) {
  std::string text;
  int buttons = 0;
  uitest::WhenShown answer(L"Corvane", [&](HWND box) {
    text = uitest::Text(GetDlgItem(box, 0xFFFF));
    EnumChildWindows(
        box,
        [](HWND child, LPARAM count) -> BOOL {
          wchar_t name[32] = {};
          GetClassNameW(child, name, 32);
          if (lstrcmpiW(name, L"Button") == 0 && IsWindowVisible(child)) {
            ++*reinterpret_cast<int*>(count);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    uitest::PressButton(box, IDOK);
  });
  Win32MessageBox().Show("No extension!", "Corvane");
  answer.join();
  EXPECT_TRUE(answer.found());
  EXPECT_EQ(text, "No extension!");
  EXPECT_EQ(buttons, 1);
}

TEST(Dialogs, SaveAsReturnsTheTypedPathAddsTxtAndStartsFromTheLastOne) {
  TempFolder folder;
  Win32CommonDialog dialog(nullptr, "Text Files *.txt | *.txt|All Files *.* | *.*", "txt", "List");
  dialog.setFlags(CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNNoChangeDir);
  dialog.setCancelError(true);
  std::string first;
  {
    uitest::WhenShown answer(L"Save As", [&](HWND shown) {
      first = uitest::Text(FileNameBox(shown));
      TypeAndSave(shown, Wide(folder / "maps"));
    });
    dialog.ShowSave();
  }
  EXPECT_EQ(first, "List");
  EXPECT_EQ(dialog.FileName(), folder / "maps.txt");

  // An existing file: the dialog asks, and Yes returns it.
  folder.AddFile("maps.txt", "old\r\n");
  {
    std::string second;
    uitest::WhenShown answer(L"Save As", [&](HWND shown) {
      second = uitest::Text(FileNameBox(shown));
      const DWORD thread = GetWindowThreadProcessId(shown, nullptr);
      TypeAndSave(shown, Wide(folder / "maps.txt"));
      for (int tries = 0; tries < 200; ++tries) {
        if (HWND question = uitest::FindShown(thread, L"", L"#32770", shown)) {
          Sleep(100);
          uitest::PressButton(question, IDYES);
          return;
        }
        Sleep(20);
      }
      ADD_FAILURE() << "no question about the existing file";
    });
    dialog.ShowSave();
    answer.join();
    EXPECT_NE(second.find("maps"), std::string::npos) << second;
  }
  EXPECT_EQ(dialog.FileName(), folder / "maps.txt");

  // Cancel with CancelError set is a failure; the last file stays.
  {
    uitest::WhenShown answer(L"Save As", [](HWND shown) { uitest::PressButton(shown, IDCANCEL); });
    EXPECT_THROW(dialog.ShowSave(), Failure);
  }
  EXPECT_EQ(dialog.FileName(), folder / "maps.txt");
}

TEST(Dialogs, TheFilterAndFlagsAreTheSystemsOwn) {
  const std::wstring filter =
      Win32CommonDialog::SystemFilter("Text Files *.txt | *.txt|All Files *.* | *.*");
  EXPECT_EQ(filter, std::wstring(L"Text Files *.txt \0*.txt\0All Files *.* \0*.*\0\0", 44));
  // A description is only shown: bytes that are not UTF-8 show as U+FFFD. A pattern
  // picks files: it is refused, not turned into one that picks other files.
  EXPECT_EQ(Win32CommonDialog::SystemFilter("Maps \xff| *.unr"),
            std::wstring(L"Maps \uFFFD\0*.unr\0\0", 14));
  EXPECT_THROW(Win32CommonDialog::SystemFilter("Maps | *.\xffnr"), Failure);
  EXPECT_EQ(Win32CommonDialog::SystemFlags(CommonDialog::cdlOFNOverwritePrompt |
                                           CommonDialog::cdlOFNNoChangeDir),
            static_cast<DWORD>(OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR));
}

// The names that the dialog acts on (the file it starts at, the extension it adds, a
// pattern that picks the files it shows) are refused before it shows when their bytes
// are not UTF-8, as its own failures are: never turned into another name with U+FFFD
// in it. Should the dialog show all the same, it is cancelled and the case fails.
TEST(Dialogs, SaveAsRefusesNamesThatAreNotUtf8) {
  struct Case {
    const char* what;
    std::string filter;
    std::string defaultExt;
    std::string fileName;
  };
  const std::string filter = "Text Files *.txt | *.txt";
  const Case cases[] = {
      {"start file", filter, "txt", "C:\\Maps\\List\xff.txt"},
      {"extension", filter, "t\xe9xt", "List"},
      {"pattern", "Text Files | *.t\xffxt", "txt", "List"},
  };
  for (const Case& c : cases) {
    Win32CommonDialog dialog(nullptr, c.filter, c.defaultExt, c.fileName);
    std::atomic<bool> done{false};
    std::atomic<bool> shown{false};
    const DWORD thread = GetCurrentThreadId();
    std::thread guard([&] {
      while (!done) {
        if (HWND window = uitest::FindShown(thread, L"Save As", L"#32770")) {
          shown = true;
          Sleep(100);  // let it finish laying itself out
          uitest::PressButton(window, IDCANCEL);
          return;
        }
        Sleep(20);
      }
    });
    EXPECT_THROW(dialog.ShowSave(), Failure) << c.what;
    done = true;
    guard.join();
    EXPECT_FALSE(shown) << c.what << ": the dialog showed";
    EXPECT_EQ(dialog.FileName(), c.fileName) << c.what;
  }
}

namespace {

// The text of a message box's message.
std::string MessageText(HWND box) {
  return uitest::Text(GetDlgItem(box, 0xFFFF));
}

// Waits for a dialog window of a thread other than skip, up to four seconds.
HWND AwaitDialog(DWORD thread, const std::wstring& caption, HWND skip) {
  for (int tries = 0; tries < 200; ++tries) {
    if (HWND shown = uitest::FindShown(thread, caption, L"#32770", skip)) {
      Sleep(100);
      return shown;
    }
    Sleep(20);
  }
  return nullptr;
}

}  // namespace

// With a question of the program's own, the system's "replace it?" never shows: the
// program asks in its words after the dialog, captioned with its title. No goes back
// to the dialog, Yes returns the file.
TEST(Dialogs, AnExistingFileIsAskedAboutInTheProgramsOwnWords) {
  TempFolder folder;
  folder.AddFile("maps.txt", "old\r\n");
  Win32CommonDialog dialog(nullptr, "Text Files *.txt | *.txt|All Files *.* | *.*", "txt", "List");
  dialog.setFlags(CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNNoChangeDir);
  dialog.setCancelError(true);
  std::string asked;
  dialog.ExistingFileQuestion = [&](const std::string& name) {
    asked = name;
    return name + " already exists.\nDo you want to add the names to the end of it?";
  };
  std::vector<std::string> questions;
  bool cameBack = false;
  {
    uitest::WhenShown answer(L"Save As", [&](HWND shown) {
      const DWORD thread = GetWindowThreadProcessId(shown, nullptr);
      TypeAndSave(shown, Wide(folder / "maps.txt"));
      HWND question = AwaitDialog(thread, L"Corvane", shown);
      ASSERT_NE(question, nullptr) << "no question about the existing file";
      questions.push_back(MessageText(question));
      uitest::PressButton(question, IDNO);
      // Back in Save As (a new window or the same one shown again).
      HWND again = AwaitDialog(thread, L"Save As", question);
      ASSERT_NE(again, nullptr) << "No did not go back to Save As";
      cameBack = true;
      TypeAndSave(again, Wide(folder / "maps.txt"));
      question = AwaitDialog(thread, L"Corvane", again);
      ASSERT_NE(question, nullptr) << "no question the second time";
      questions.push_back(MessageText(question));
      uitest::PressButton(question, IDYES);
    });
    dialog.ShowSave();
    answer.join();
    EXPECT_TRUE(answer.found());
  }
  EXPECT_TRUE(cameBack);
  EXPECT_EQ(asked, "maps.txt");
  ASSERT_EQ(questions.size(), 2u);
  for (const std::string& question : questions) {
    // A message box may break its lines anew; the words are what counts.
    EXPECT_NE(question.find("add the names to the end"), std::string::npos) << question;
    EXPECT_EQ(question.find("replace"), std::string::npos) << question;
  }
  EXPECT_EQ(dialog.FileName(), folder / "maps.txt");
}
