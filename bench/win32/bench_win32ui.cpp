// SPDX-License-Identifier: MIT
// Benchmarks of the Win32 front-end under Wine, side by side in one run, medians of
// several rounds: a folder change over 100,000 files (both file lists refreshed and
// the window painted) against one bare FindFirstFileExW pass over the same folder;
// ">" and "<" with 100,000 selected names against a chosen list of 100,000; Ctrl+A
// in the file list (100,000 rows) and in the chosen list (200,000), against the list
// view selecting every row with its painting left on, as the program once had it.
// Usage: corvane_win32_bench FOLDER  (a folder of 100,000 files)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "figures.h"
#include "win32ui/program_windows.h"
#include "win32ui/system_program.h"
#include "win32ui/text.h"

using namespace corvane;
using namespace corvane::win32ui;
using corvane::bench::Median;
using corvane::bench::Ms;
using Clock = std::chrono::steady_clock;

namespace {

std::size_t BarePass(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  std::size_t files = 0;
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return files;
}

void Drain() {
  while (PumpMessages()) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) break;
  }
}

void SetCtrl(bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = state[VK_LCONTROL] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

void Unselect(HWND view) {
  ListView_SetItemState(view, -1, 0, LVIS_SELECTED);
  Drain();
}

// Ctrl+A as the user presses it, until the view is painted again.
double SelectAllMs(HWND view) {
  SetFocus(view);
  SetCtrl(true);
  const auto start = Clock::now();
  PostMessageW(view, WM_KEYDOWN, 'A', 1);
  PostMessageW(view, WM_KEYUP, 'A', 0xC0000001);
  Drain();
  RedrawWindow(view, nullptr, nullptr, RDW_UPDATENOW);
  const double ms = Ms(start, Clock::now());
  SetCtrl(false);
  return ms;
}

// The list view alone selecting every row, painting each row as it goes.
double ViewSelectAllMs(HWND view) {
  const auto start = Clock::now();
  ListView_SetItemState(view, -1, LVIS_SELECTED, LVIS_SELECTED);
  Drain();
  RedrawWindow(view, nullptr, nullptr, RDW_UPDATENOW);
  return Ms(start, Clock::now());
}

bool AllSelected(HWND view, const ListEntries& list) {
  const int rows = list.ListCount();
  return static_cast<int>(ListView_GetSelectedCount(view)) == rows && list.Selected(0) &&
         list.Selected(rows / 2) && list.Selected(rows - 1);
}

}  // namespace

int main(int argc, char** argv) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (argc < 2) {
    std::fprintf(stderr, "usage: corvane_win32_bench FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  SetUpProcess();
  constexpr int kRounds = 3;

  std::vector<double> bare;
  std::vector<double> change;
  std::vector<double> add;
  std::vector<double> remove;
  std::vector<double> selectFiles;
  std::vector<double> selectChosen;
  std::vector<double> viewSelectFiles;
  std::vector<double> viewSelectChosen;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    const std::size_t files = BarePass(Wide(folder));
    bare.push_back(Ms(start, Clock::now()));

    // A fresh program each round: its lister has not seen the folder.
    SystemProgram program;
    program.app.Start();
    program.app.Show(WindowName::frmMain);
    FrmMainWindow& main = *program.windows.main();
    MainControls& c = main.controls();
    c.Check1.setValue(1);
    Raise(c.Check1.Click);  // the multi mode: filData shows
    Drain();
    start = Clock::now();
    c.Dir1.setPath(folder);
    RedrawWindow(main.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    change.push_back(Ms(start, Clock::now()));
    if (c.filData.ListCount() != static_cast<int>(files) ||
        c.lstdata.ListCount() != c.filData.ListCount()) {
      std::fprintf(stderr, "lists show %d and %d of %zu files\n", c.lstdata.ListCount(),
                   c.filData.ListCount(), files);
      return 1;
    }

    // Every file selected: the list view alone, then Ctrl+A.
    const HWND fileView = main.designed().hwnd("filData");
    viewSelectFiles.push_back(ViewSelectAllMs(fileView));
    Unselect(fileView);
    selectFiles.push_back(SelectAllMs(fileView));
    if (!AllSelected(fileView, c.filData)) {
      std::fprintf(stderr, "Ctrl+A left rows of the file list unselected\n");
      return 1;
    }

    // A chosen list of 100,000 other names, then ">".
    for (int i = 0; i < 100000; ++i) c.List1.AddItem("other" + std::to_string(i) + ".unr");
    Drain();
    start = Clock::now();
    Raise(c.KewlButtons4.Click);
    Drain();
    add.push_back(Ms(start, Clock::now()));
    if (c.List1.ListCount() != 100000 + static_cast<int>(files)) {
      std::fprintf(stderr, "> gave %d names\n", c.List1.ListCount());
      return 1;
    }
    const HWND chosen = main.designed().hwnd("List1");
    viewSelectChosen.push_back(ViewSelectAllMs(chosen));
    Unselect(chosen);
    selectChosen.push_back(SelectAllMs(chosen));
    if (!AllSelected(chosen, c.List1)) {
      std::fprintf(stderr, "Ctrl+A left rows of the chosen list unselected\n");
      return 1;
    }
    Unselect(chosen);

    // "<" with the 100,000 added names selected in the chosen list (every other one
    // of the 200,000, so the selection is scattered).
    for (int i = 0; i < 200000; i += 2) {
      ListView_SetItemState(chosen, i, LVIS_SELECTED, LVIS_SELECTED);
    }
    start = Clock::now();
    Raise(c.KewlButtons5.Click);
    Drain();
    remove.push_back(Ms(start, Clock::now()));
    if (c.List1.ListCount() != 100000) {
      std::fprintf(stderr, "< left %d names\n", c.List1.ListCount());
      return 1;
    }
    program.app.End();
    Drain();
  }
  const double b = Median(bare);
  const double ch = Median(change);
  std::printf("bare FindFirstFileExW pass      %8.1f ms\n", b);
  std::printf("folder change, both lists, paint %8.1f ms  (%.2fx the bare pass)\n", ch, ch / b);
  std::printf("\">\" 100,000 against 100,000     %8.1f ms\n", Median(add));
  std::printf("\"<\" 100,000 scattered of 200,000     %8.1f ms\n", Median(remove));
  std::printf("select-all, file list, 100,000 rows: list view alone %8.1f ms, Ctrl+A %8.1f ms\n",
              Median(viewSelectFiles), Median(selectFiles));
  std::printf("select-all, chosen list, 200,000 rows: list view alone %8.1f ms, Ctrl+A %8.1f ms\n",
              Median(viewSelectChosen), Median(selectChosen));
  return 0;
}
