// SPDX-License-Identifier: MIT
// A folder change against one bare readdir pass over the same folder, timed side by
// side in every iteration, and where its time and memory go.
//
// The bench makes its folders itself (100,000 and 1,000,000 files named like
// UnrealMap0123456.txt, every fourth one .unr instead, so "*.txt" lists three
// quarters) under the system's temporary folder and removes them at the end.
//
// Figures, as counters:
//   BM_FolderChangeOverReaddir  ratio_median, ratio_min, ratio_max: each iteration's
//                               folder change over its own bare readdir pass;
//                               change_ms and readdir_ms: the medians.
//   BM_Breakdown                medians in ms of: the read into the builder (key folding
//                               runs beside it on a second thread), Finish() (the rest
//                               of the folding, the sort, the order table), the key
//                               folding alone on one thread, the pattern pass.
//   BM_PatternOf20000Parts      20,000 ";"-separated extensions over 200,000 names.
//   BM_PatternOf20000LiteralParts  the same with plain names (no wildcard).
//   BM_PatternOfWildcardParts   1,000 and 10,000 wildcard parts over 300,000 names.
//   BM_PeakMemory               peak heap of one folder change beyond what was in use
//                               before, per listed name, less the listed names' bytes
//                               (beyond_listed_names) or less every name's bytes
//                               (beyond_all_names).
// Run: cmake --preset bench && cmake --build --preset bench --target bench_listing &&
// build/bench/bench/bench_listing

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "heap_meter.h"
#include "listing/listing.h"
#include "listing/natural_order.h"
#include "platform/system_lister.h"

namespace {

using corvane::bench::BareReaddir;
using corvane::bench::Median;
using corvane::bench::Ms;

using corvane::listing::FolderSnapshot;
using corvane::listing::Listing;
using corvane::platform::MakeSystemLister;
using Clock = std::chrono::steady_clock;

std::string g_root;
std::map<int, std::string> g_folders;

std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "UnrealMap%07d.%s", i, i % 4 == 3 ? "unr" : "txt");
  return name;
}

const std::string& Folder(int files) {
  auto found = g_folders.find(files);
  if (found != g_folders.end()) return found->second;
  std::string path = g_root + "/" + std::to_string(files);
  std::filesystem::create_directory(path);
  int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < files; ++i) {
    int fd = ::openat(dir, FileName(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror("openat");
      std::exit(1);
    }
    ::close(fd);
  }
  ::close(dir);
  return g_folders.emplace(files, path).first->second;
}

// What both file lists do when the folder list changes folder: one List each, with a
// lister that has seen nothing yet.
std::shared_ptr<const Listing> FolderChange(const std::string& path) {
  auto lister = MakeSystemLister();
  auto first = lister->List(path, "*.txt");
  auto second = lister->List(path, "*.txt");
  benchmark::DoNotOptimize(second.get());
  return first;
}

// Both, in turns within each iteration (which goes first alternates), so that each
// ratio sees one machine load. The time reported is the folder change's.
void BM_FolderChangeOverReaddir(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  std::vector<double> bare;
  std::vector<double> change;
  std::vector<double> ratio;
  for (auto _ : state) {
    const bool bareFirst = bare.size() % 2 == 0;
    double b = 0;
    if (bareFirst) {
      auto t0 = Clock::now();
      benchmark::DoNotOptimize(BareReaddir(path));
      b = Ms(t0, Clock::now());
    }
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(FolderChange(path).get());
    const double c = Ms(t1, Clock::now());
    if (!bareFirst) {
      auto t2 = Clock::now();
      benchmark::DoNotOptimize(BareReaddir(path));
      b = Ms(t2, Clock::now());
    }
    bare.push_back(b);
    change.push_back(c);
    ratio.push_back(c / b);
    state.SetIterationTime(c / 1000);
  }
  state.counters["readdir_ms"] = Median(bare);
  state.counters["change_ms"] = Median(change);
  state.counters["ratio_median"] = Median(ratio);
  state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
}

// The parts of a folder change, each timed on its own; the read mirrors ReadFolder's
// loop so that the builder's Finish() can be timed apart.
void BM_Breakdown(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  std::vector<double> bare, read, finish, keys, pattern, change;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(BareReaddir(path));
    auto t1 = Clock::now();
    FolderSnapshot::Builder builder;
    DIR* dir = opendir(path.c_str());
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.' && entry->d_type == DT_REG) builder.Add(entry->d_name);
    }
    closedir(dir);
    auto t2 = Clock::now();
    auto folder = std::make_shared<const FolderSnapshot>(builder.Finish());
    auto t3 = Clock::now();
    std::string key;
    for (std::size_t i = 0; i < folder->size(); ++i) {
      key.clear();
      corvane::listing::AppendNaturalSortKey(key, folder->name(i));
      benchmark::DoNotOptimize(key.data());
    }
    auto t4 = Clock::now();
    benchmark::DoNotOptimize(Listing(folder, "*.txt").count());
    auto t5 = Clock::now();
    folder.reset();
    auto t6 = Clock::now();
    benchmark::DoNotOptimize(FolderChange(path).get());
    auto t7 = Clock::now();
    bare.push_back(Ms(t0, t1));
    read.push_back(Ms(t1, t2));
    finish.push_back(Ms(t2, t3));
    keys.push_back(Ms(t3, t4));
    pattern.push_back(Ms(t4, t5));
    change.push_back(Ms(t6, t7));
  }
  state.counters["readdir_ms"] = Median(bare);
  state.counters["read_ms"] = Median(read);
  state.counters["finish_ms"] = Median(finish);
  state.counters["keys_alone_ms"] = Median(keys);
  state.counters["pattern_ms"] = Median(pattern);
  state.counters["change_ms"] = Median(change);
}

void BM_PeakMemory(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  double beyondListed = 0;
  double beyondAll = 0;
  for (auto _ : state) {
    const long long before = heap_meter::InUse();
    heap_meter::ResetPeak();
    auto listing = FolderChange(path);
    const double peak = static_cast<double>(heap_meter::Peak() - before);
    double listedBytes = 0;
    for (int i = 0; i < listing->count(); ++i) listedBytes += listing->name(i).size();
    double allBytes = 0;
    for (std::size_t i = 0; i < listing->folder()->size(); ++i) {
      allBytes += listing->folder()->name(i).size();
    }
    const double listed = listing->count();
    beyondListed = (peak - listedBytes) / listed;
    beyondAll = (peak - allBytes) / listed;
    state.counters["listed"] = listed;
    state.counters["held_beyond_all_names"] =
        (static_cast<double>(listing->bytes() + listing->folder()->bytes()) - allBytes) / listed;
  }
  state.counters["beyond_listed_names"] = beyondListed;
  state.counters["beyond_all_names"] = beyondAll;
}

// A pasted list of 20,000 extensions over a folder of 200,000 names: the pattern built
// and matched against every name.
void BM_PatternOf20000Parts(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 200000; ++i) {
    names.push_back("name" + std::to_string(i) + ".e" + std::to_string(i % 40000));
  }
  auto folder = std::make_shared<const FolderSnapshot>(names);
  std::string pattern;
  for (int i = 0; i < 20000; ++i) pattern += "*.E" + std::to_string(i * 2) + ";";
  int listed = 0;
  for (auto _ : state) listed = Listing(folder, pattern).count();
  state.counters["listed"] = listed;
}

BENCHMARK(BM_PatternOf20000Parts)->Unit(benchmark::kMillisecond);

// The same with 20,000 plain names (no wildcard), as pasted from another list.
void BM_PatternOf20000LiteralParts(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 200000; ++i) names.push_back("name" + std::to_string(i) + ".unr");
  auto folder = std::make_shared<const FolderSnapshot>(names);
  std::string pattern;
  for (int i = 0; i < 20000; ++i) pattern += "NAME" + std::to_string(i * 7) + ".unr;";
  int listed = 0;
  for (auto _ : state) listed = Listing(folder, pattern).count();
  state.counters["listed"] = listed;
}
BENCHMARK(BM_PatternOf20000LiteralParts)->Unit(benchmark::kMillisecond);

// Wildcard parts that are not "*.ext" over 300,000 names: half with a start of their own
// and an end all share ("MAP17-*.unr"), half with an end of their own ("*-v17.utx").
void BM_PatternOfWildcardParts(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 300000; ++i) {
    names.push_back(i % 2 ? "map" + std::to_string(i % 50000) + "-x.unr"
                          : "tex-v" + std::to_string(i % 50000) + ".utx");
  }
  auto folder = std::make_shared<const FolderSnapshot>(names);
  std::string pattern;
  for (int i = 0; i < state.range(0); ++i) {
    pattern +=
        i % 2 ? "MAP" + std::to_string(i * 3) + "-*.unr;" : "*-V" + std::to_string(i * 3) + ".u?x;";
  }
  int listed = 0;
  for (auto _ : state) listed = Listing(folder, pattern).count();
  state.counters["listed"] = listed;
}
BENCHMARK(BM_PatternOfWildcardParts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderChangeOverReaddir)
    ->Args({100000})
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderChangeOverReaddir)
    ->Args({1000000})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Breakdown)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Breakdown)->Arg(1000000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string root = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_root = root;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(g_root, ignored);
  return 0;
}
