// SPDX-License-Identifier: MIT
// The controls' contract against the Win32 controls, as the windows build them,
// driven with mouse messages as a user works them.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "contract/gtest_rows.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "paths/native_path.h"
#include "platform/system_lister.h"
#include "temp_folder.h"
#include "ui.h"
#include "win32ui/program_windows.h"
#include "win32ui/win32_folder_list.h"
#include "win32ui/win32_windows.h"

using namespace corvane;
using namespace corvane::contract;
using corvane::testing::TempFolder;

namespace {

// The Win32 windows over drive C: alone: the rows need no other, and every drive
// the drive list shows costs a query of its label. The windows stay hidden: the
// controls take the mouse messages all the same, and showing a window under Wine
// on a virtual X server costs about two seconds, a row.
struct Win32Program {
  paths::DriveMap drives{{{'c', "C:\\"}}};
  std::unique_ptr<listing::Lister> lister = platform::MakeSystemLister();
  win32ui::Win32Windows windows{drives, *lister};

  MainControls& Main() { return windows.CreateMain(); }
  // A control of the main window, made visible as the view modes make it.
  HWND Shown(const char* name) const {
    const HWND control = windows.main()->designed().hwnd(name);
    ShowWindow(control, SW_SHOW);
    uitest::Pump();
    return control;
  }
};

void CtrlClickRows(HWND view, const std::vector<int>& rows) {
  uitest::Pump();  // rows added since are counted by the view once messages run
  for (int row : rows) uitest::ClickAt(view, uitest::ListViewRow(view, row), MK_CONTROL);
}

// Folders under a fresh temporary folder, named as the folder list reads them.
template <class Base>
class Win32Folders : public Base {
 public:
  std::string Root() override { return root_; }
  std::string Join(const std::string& folder, const std::string& name) override {
    return folder + "\\" + name;
  }
  void AddFolder(const std::string& path) override {
    std::filesystem::create_directories(paths::ToFsPath(path));
  }
  void AddFiles(const std::string& folder, const std::vector<std::string>& names) override {
    AddFolder(folder);
    for (const std::string& name : names) {
      std::ofstream file(paths::ToFsPath(Join(folder, name)));
      if (!file) throw std::runtime_error("cannot make " + name);
    }
  }
  void RemoveFolder(const std::string& path) override {
    std::filesystem::remove_all(paths::ToFsPath(path));
  }

  Win32Program program;

 private:
  TempFolder temp_;
  std::string root_ = paths::CanonicalFolder(temp_.path());
};

class Win32ListBoxDriver : public ListBoxDriver {
 public:
  ListBox& list() override { return controls_.List1; }
  void UserSelects(const std::vector<int>& rows) override { CtrlClickRows(view_, rows); }
  int CurrentRow() override { return ListView_GetNextItem(view_, -1, LVNI_FOCUSED); }

 private:
  Win32Program program_;
  MainControls& controls_ = program_.Main();
  HWND view_ = program_.Shown("List1");
};

class Win32FileListDriver : public Win32Folders<FileListDriver> {
 public:
  FileList& list() override { return controls_.filData; }
  void UserSelects(const std::vector<int>& rows) override { CtrlClickRows(view_, rows); }
  void UserActivates(int row) override {
    uitest::DoubleClickAt(view_, uitest::ListViewRow(view_, row));
  }

 private:
  MainControls& controls_ = program.Main();
  HWND view_ = program.Shown("filData");
};

class Win32FolderListDriver : public Win32Folders<FolderListDriver> {
 public:
  FolderList& list() override { return controls_.Dir1; }
  void UserOpens(const std::string& name) override {
    auto& dir =
        dynamic_cast<win32ui::Win32FolderList&>(program.windows.main()->designed().control("Dir1"));
    int row = name == ".." ? dir.HighlightedRow() - 1 : -1;
    for (std::size_t i = 0; i < dir.rows().size() && row < 0; ++i) {
      if (dir.rows()[i].name == name) row = static_cast<int>(i);
    }
    if (row < 0) throw std::runtime_error("no row " + name + " in the folder list");
    uitest::DoubleClickAt(box_, uitest::ListBoxRow(box_, row));
  }

 private:
  MainControls& controls_ = program.Main();
  HWND box_ = program.Shown("Dir1");
};

// The drive list of a main window made over the row's drives, shown so that its list
// drops; the user picks from the dropped list with the mouse.
class Win32DriveListDriver : public DriveListDriver {
 public:
  std::string CurrentFolder() override { return paths::CurrentFolder(); }
  DriveList& Make(const std::vector<paths::Drive>& drives) override {
    program_.reset();
    program_ = std::make_unique<OverDrives>(drives);
    DriveList& list = program_->windows.CreateMain().drvList;
    ShowWindow(program_->windows.main()->hwnd(), SW_SHOW);
    uitest::Pump();
    return list;
  }
  void UserPicks(char letter) override {
    const std::vector<paths::Drive>& drives = program_->drives.drives();
    int row = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
      if (drives[i].letter == letter) row = static_cast<int>(i);
    }
    if (row < 0) throw std::runtime_error(std::string("no drive ") + letter + " in the list");
    const HWND combo = program_->windows.main()->designed().hwnd("drvList");
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    uitest::Pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info) || !SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
      throw std::runtime_error("the drive list did not drop");
    }
    RECT rect{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&rect));
    uitest::ClickAt(info.hwndList,
                    POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
      throw std::runtime_error("the drive list stayed dropped");
    }
  }

 private:
  struct OverDrives {
    explicit OverDrives(const std::vector<paths::Drive>& given) : drives(given) {}
    paths::DriveMap drives;
    std::unique_ptr<listing::Lister> lister = platform::MakeSystemLister();
    win32ui::Win32Windows windows{drives, *lister};
  };
  std::unique_ptr<OverDrives> program_;
};

class Win32CheckBoxDriver : public CheckBoxDriver {
 public:
  CheckBox& box() override { return controls_.Check1; }
  void UserClicks() override { uitest::Click(box_); }

 private:
  Win32Program program_;
  MainControls& controls_ = program_.Main();
  HWND box_ = program_.Shown("Check1");
};

class Win32TextBoxDriver : public TextBoxDriver {
 public:
  TextBox& singleLine() override { return ext_.txtExtExt; }
  TextBox& multiLine() override { return help_.Text1; }
  void UserClicks(TextBox& box) override {
    const HWND edit = &box == &ext_.txtExtExt ? program_.windows.ext()->designed().hwnd("txtExtExt")
                                              : program_.windows.help()->designed().hwnd("Text1");
    uitest::Click(edit);
  }

 private:
  Win32Program program_;
  MainControls& main_ = program_.Main();
  ExtControls& ext_ = program_.windows.CreateExt();
  HelpControls& help_ = program_.windows.CreateHelp();
};

}  // namespace

CORVANE_CONTRACT_SUITE(ListBoxOnWin32, ListBoxDriver, Win32ListBoxDriver, ListBoxRows);
CORVANE_CONTRACT_SUITE(FileListOnWin32, FileListDriver, Win32FileListDriver, FileListRows);
CORVANE_CONTRACT_SUITE(FolderListOnWin32, FolderListDriver, Win32FolderListDriver, FolderListRows);
CORVANE_CONTRACT_SUITE(DriveListOnWin32, DriveListDriver, Win32DriveListDriver, DriveListRows);
CORVANE_CONTRACT_SUITE(CheckBoxOnWin32, CheckBoxDriver, Win32CheckBoxDriver, CheckBoxRows);
CORVANE_CONTRACT_SUITE(TextBoxOnWin32, TextBoxDriver, Win32TextBoxDriver, TextBoxRows);
