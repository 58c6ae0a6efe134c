// SPDX-License-Identifier: MIT
// A folder change in the real main window, both file lists refreshed under a pattern
// and the window painted, against one bare readdir pass over the same folder timed in
// the same iteration (ratio_median, ratio_min, ratio_max); where its time goes (the
// folder change without the paint, the model reset alone, the paint); and the peak
// heap of a folder change per listed name beyond the names' own bytes.
//
// The bench makes its folders (100,000 and 1,000,000 files, half *.txt) under the
// system's temporary folder and removes them at the end. Offscreen unless a display
// is set. Run: cmake --preset bench && cmake --build --preset bench &&
// build/bench/bench/bench_folder_change_qt
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_common.h"
#include "heap_meter.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "model/model_services.h"
#include "paths/drive_map.h"
#include "platform/system_lister.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/qt_windows.h"
#include "qt/rows_model.h"

namespace {

using corvane::bench::BareReaddir;
using corvane::bench::Median;
using corvane::bench::Ms;

using namespace corvane;

std::string g_root;
std::map<int, std::string> g_folders;

const std::string& Folder(int files) {
  auto found = g_folders.find(files);
  if (found != g_folders.end()) return found->second;
  const std::string path = g_root + "/" + std::to_string(files);
  std::filesystem::create_directory(path);
  const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char name[40];
  for (int i = 0; i < files; ++i) {
    std::snprintf(name, sizeof name, "UnrealMap%07d.%s", i, i % 2 == 0 ? "txt" : "unr");
    const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    ::close(fd);
  }
  ::close(dir);
  return g_folders.emplace(files, path).first->second;
}

// Changes the folder's modification time, so the next change reads it again.
void Touch(const std::string& folder) {
  const std::string marker = folder + "/.touched";
  ::close(::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  ::unlink(marker.c_str());
}

// The main window of the program over model services and the real folder listing.
struct Window {
  Window()
      : drives({paths::Drive{'c', g_root}}),
        lister(platform::MakeSystemLister()),
        windows(drives, *lister),
        app(windows, svc.services) {
    app.Start();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(windows.splash(), &press);
    main = windows.main();
    // As "OK" in the extension dialog leaves it: both lists under *.txt.
    main->controls().lblExt.setCaption("*.txt");
    main->controls().lstdata.setPattern("*.txt");
    main->controls().filData.setPattern("*.txt");
    main->controls().Check1.setValue(1);
    Raise(main->controls().Check1.Click);  // the multi mode: both lists' views shown
  }
  void GoTo(const std::string& folder) {
    main->controls().Dir1.setPath(folder);
    main->repaint();
    QApplication::processEvents();
  }

  paths::DriveMap drives;
  std::unique_ptr<listing::Lister> lister;
  model::ModelServices svc;
  qt::QtWindows windows;
  App app;
  qt::FrmMainWindow* main = nullptr;
};

std::unique_ptr<Window> g_window;

void BM_FolderChange(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& folder = Folder(static_cast<int>(state.range(0)));
  std::vector<double> ratio, bare, change, lists, paint, reset;
  auto* view = g_window->main->findChild<QAbstractItemView*>("filData");
  auto* model = qobject_cast<qt::RowsModel*>(view->model());
  for (auto _ : state) {
    state.PauseTiming();
    g_window->GoTo(g_root);  // away, so the change back is a change
    Touch(folder);
    const auto t0 = Clock::now();
    BareReaddir(folder);
    const auto t1 = Clock::now();
    state.ResumeTiming();
    g_window->main->controls().Dir1.setPath(folder);
    const auto t2 = Clock::now();
    g_window->main->repaint();
    QApplication::processEvents();
    const auto t3 = Clock::now();
    state.PauseTiming();
    // The model reset alone, with the listing as it is.
    const auto t4 = Clock::now();
    model->BeginReset();
    model->EndReset();
    const auto t5 = Clock::now();
    state.ResumeTiming();
    bare.push_back(Ms(t0, t1));
    change.push_back(Ms(t1, t3));
    lists.push_back(Ms(t1, t2));
    paint.push_back(Ms(t2, t3));
    reset.push_back(Ms(t4, t5));
    ratio.push_back(Ms(t1, t3) / Ms(t0, t1));
  }
  state.counters["listed"] = g_window->main->controls().lstdata.ListCount();
  state.counters["readdir_ms"] = Median(bare);
  state.counters["change_ms"] = Median(change);
  state.counters["lists_and_reset_ms"] = Median(lists);
  state.counters["paint_ms"] = Median(paint);
  state.counters["model_reset_ms"] = Median(reset);
  state.counters["ratio_median"] = Median(ratio);
  state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
}

// Memory the lists and views hold beyond the names' own bytes, per listed name.
void BM_MemoryPerName(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const std::string& folder = Folder(files);
  double perName = 0;
  for (auto _ : state) {
    g_window->GoTo(g_root);
    auto fresh = std::make_unique<Window>();  // no caches from earlier runs
    g_window.reset();
    fresh->GoTo(g_root);
    const long long before = heap_meter::InUse();
    heap_meter::ResetPeak();
    fresh->GoTo(folder);
    const double peak = static_cast<double>(heap_meter::Peak() - before);
    const double held = static_cast<double>(heap_meter::InUse() - before);
    const int listed = fresh->main->controls().lstdata.ListCount();
    // Less the listed names' own bytes: the unlisted names that the folder snapshot
    // keeps count as overhead. Every name is 20 bytes ("UnrealMap1234567.txt").
    const double nameBytes = listed * 20.0;
    perName = (peak - nameBytes) / listed;
    state.counters["peak_beyond_all_names"] = (peak - files * 20.0) / listed;
    state.counters["held_beyond_listed_names"] = (held - nameBytes) / listed;
    g_window = std::move(fresh);
  }
  state.counters["peak_beyond_listed_names"] = perName;
}

// ">" and "<" on the real lists: 100,000 names selected in filData against a chosen
// list of 100,000, half of them already there; then "<" with every other entry of
// the 150,000 selected.
void BM_ChosenQt(benchmark::State& state) {
  const std::string& folder = Folder(200000);  // 100,000 *.txt
  g_window->GoTo(folder);
  MainControls& c = g_window->main->controls();
  auto* filData = g_window->main->findChild<QAbstractItemView*>("filData");
  auto* list1 = g_window->main->findChild<QAbstractItemView*>("List1");
  const int listed = c.filData.ListCount();
  double add = 0;
  double remove = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.List1.Clear();
    for (int i = listed / 2; i < listed + listed / 2; ++i) {
      c.List1.AddItem(i < listed ? std::string(c.filData.List(i))
                                 : "elsewhere" + std::to_string(i));
    }
    filData->selectAll();
    QApplication::processEvents();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    Raise(c.KewlButtons4.Click);
    auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    if (c.List1.ListCount() != listed + listed / 2) state.SkipWithError("wrong > result");
    QItemSelection alternate;
    for (int row = 0; row < c.List1.ListCount(); row += 2) {
      alternate.select(list1->model()->index(row, 0), list1->model()->index(row, 0));
    }
    list1->selectionModel()->select(alternate, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    state.ResumeTiming();
    auto t2 = std::chrono::steady_clock::now();
    Raise(c.KewlButtons5.Click);
    auto t3 = std::chrono::steady_clock::now();
    add = std::chrono::duration<double, std::milli>(t1 - t0).count();
    remove = std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  state.counters["add_ms"] = add;
  state.counters["remove_ms"] = remove;
}

BENCHMARK(BM_FolderChange)->Arg(100000)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderChange)->Arg(1000000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChosenQt)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerName)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  char pattern[] = "/tmp/corvane-bench-XXXXXX";
  g_root = mkdtemp(pattern);
  g_window = std::make_unique<Window>();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window.reset();
  std::filesystem::remove_all(g_root);
  return 0;
}
