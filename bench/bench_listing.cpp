// Folder changes against one bare readdir pass over the same folder.
//
// The bench makes its folders itself (100,000 and 1,000,000 files named like
// file123456.txt, every second one .dat instead) under the system's temporary folder
// and removes them at the end. Ratios are measured within one run, side by side.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/listing.h"

namespace {

using corvane::platform::Listing;
using corvane::platform::MakeSystemLister;

std::string g_root;
std::map<int, std::string> g_folders;

std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "file%06d.%s", i, i % 2 == 0 ? "txt" : "dat");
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

std::size_t BareReaddir(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir)) {
    benchmark::DoNotOptimize(entry->d_name[0]);
    ++count;
  }
  closedir(dir);
  return count;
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

void BM_BareReaddir(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BareReaddir(path));
}

void BM_FolderChange(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  std::shared_ptr<const Listing> listing;
  for (auto _ : state) listing = FolderChange(path);

  // Memory beyond the listed names' own bytes: the listing's rows, the snapshot's
  // offsets and the names that the pattern left out, plus a selection bit for each of
  // the two views.
  std::size_t listed = static_cast<std::size_t>(listing->count());
  std::size_t listedBytes = 0;
  for (int i = 0; i < listing->count(); ++i) listedBytes += listing->name(i).size();
  std::size_t allBytes = 0;
  for (std::size_t i = 0; i < listing->folder()->size(); ++i) {
    allBytes += listing->folder()->name(i).size();
  }
  double held = static_cast<double>(listing->bytes() + listing->folder()->bytes()) +
                2.0 * static_cast<double>(listed) / 8.0;
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["bytes_per_listed_name"] =
      (held - static_cast<double>(listedBytes)) / static_cast<double>(listed);
  state.counters["bytes_per_listed_name_without_all_names"] =
      (held - static_cast<double>(allBytes)) / static_cast<double>(listed);
}

// Both, alternating within each iteration, so that the ratio sees the same machine
// load; the time reported is the folder change's.
void BM_FolderChangeOverReaddir(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  using Clock = std::chrono::steady_clock;
  double bare = 0;
  double change = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(BareReaddir(path));
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(FolderChange(path).get());
    auto t2 = Clock::now();
    bare += std::chrono::duration<double>(t1 - t0).count();
    double seconds = std::chrono::duration<double>(t2 - t1).count();
    change += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["bare_ms"] = 1000 * bare / static_cast<double>(state.iterations());
  state.counters["ratio"] = change / bare;
}

// The parts of a folder change: the read with its sort, and the pattern pass.
void BM_ReadFolder(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(corvane::platform::ReadFolder(path).size());
}

void BM_PatternPass(benchmark::State& state) {
  const std::string& path = Folder(static_cast<int>(state.range(0)));
  auto folder = std::make_shared<const corvane::platform::FolderSnapshot>(
      corvane::platform::ReadFolder(path));
  for (auto _ : state) benchmark::DoNotOptimize(Listing(folder, "*.txt").count());
}

BENCHMARK(BM_BareReaddir)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderChange)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderChangeOverReaddir)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFolder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
