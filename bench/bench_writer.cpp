// SPDX-License-Identifier: MIT
// Replacing a list of 1,000,000 names through the list writer, flushed to the disk,
// against one write() of the same bytes, prepared beforehand, plus one fsync, to a
// file under the system's temporary folder (TMPDIR picks another file system).
// BM_WriterOverOneWriteAndFsync runs both in turn within each iteration and reports
// the ratio of their medians: the target is at most 2.
//
// BM_AppendOverOneWriteAndFsync does the same for an append of those 1,000,000 names
// to a list that already holds 1,000,000 others: the writer copies the old bytes and
// writes the new names into a new file that takes the list's place, against one
// write() and one fsync of the whole result. The target is again at most 2.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "controls/list_entries.h"
#include "controls/list_file.h"
#include "output/list_writer.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"

namespace {

using corvane::bench::Median;

constexpr int kNames = 1000000;

std::string g_path;

class Names : public corvane::ListNames {
 public:
  Names() {
    names_.reserve(kNames);
    char name[32];
    for (int i = 0; i < kNames; ++i) {
      std::snprintf(name, sizeof name, "file%06d.%s", i, i % 2 == 0 ? "txt" : "dat");
      names_.emplace_back(name);
    }
  }
  int ListCount() const override { return static_cast<int>(names_.size()); }
  std::string_view List(int index) const override {
    return names_[static_cast<std::size_t>(index)];
  }

 private:
  std::vector<std::string> names_;
};

const Names& TheNames() {
  static const Names names;
  return names;
}

const std::string& Prepared() {
  static const std::string bytes = [] {
    std::string all;
    const Names& names = TheNames();
    for (int i = 0; i < names.ListCount(); ++i) {
      all += names.List(i);
      all += "\r\n";
    }
    return all;
  }();
  return bytes;
}

// The old list that the append adds to: other names, a like number and size.
const std::string& OldList() {
  static const std::string bytes = [] {
    std::string all;
    char name[32];
    for (int i = 0; i < kNames; ++i) {
      std::snprintf(name, sizeof name, "old%06d.%s\r\n", i, i % 2 == 0 ? "unr" : "utx");
      all += name;
    }
    return all;
  }();
  return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0) {
    std::perror("write");
    std::exit(1);
  }
}

void ThroughWriter() {
  const auto files = corvane::platform::MakeSystemListFiles();
  corvane::WriteListFile(*files, g_path, TheNames(), corvane::ListFileSystem::Mode::Output);
}

// The least any durable write of these bytes costs: one write, one fsync.
void OneWriteAndFsync() {
  WriteWhole(g_path, Prepared());
}

void BM_Writer(benchmark::State& state) {
  Prepared();
  for (auto _ : state) ThroughWriter();
}

void BM_OneWriteAndFsync(benchmark::State& state) {
  Prepared();
  for (auto _ : state) OneWriteAndFsync();
}

// Both in turn within each iteration, so that both see the same disk and load; the
// time reported is the writer's.
void BM_WriterOverOneWriteAndFsync(benchmark::State& state) {
  Prepared();
  using Clock = std::chrono::steady_clock;
  std::vector<double> one;
  std::vector<double> writer;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    OneWriteAndFsync();
    const auto t1 = Clock::now();
    ThroughWriter();
    const auto t2 = Clock::now();
    one.push_back(std::chrono::duration<double>(t1 - t0).count());
    writer.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(writer.back());
  }
  state.counters["writer_median_ms"] = 1000 * Median(writer);
  state.counters["one_write_fsync_median_ms"] = 1000 * Median(one);
  state.counters["ratio_of_medians"] = Median(writer) / Median(one);
}

// The old list is put back, untimed, before each append.
void BM_AppendOverOneWriteAndFsync(benchmark::State& state) {
  Prepared();
  const std::string result = OldList() + Prepared();
  const std::string plain = g_path + ".plain";
  using Clock = std::chrono::steady_clock;
  std::vector<double> one;
  std::vector<double> writer;
  for (auto _ : state) {
    WriteWhole(g_path, OldList());
    const auto t0 = Clock::now();
    WriteWhole(plain, result);
    const auto t1 = Clock::now();
    const auto files = corvane::platform::MakeSystemListFiles();
    corvane::WriteListFile(*files, g_path, TheNames(), corvane::ListFileSystem::Mode::Append);
    const auto t2 = Clock::now();
    one.push_back(std::chrono::duration<double>(t1 - t0).count());
    writer.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(writer.back());
  }
  state.counters["append_median_ms"] = 1000 * Median(writer);
  state.counters["one_write_fsync_median_ms"] = 1000 * Median(one);
  state.counters["ratio_of_medians"] = Median(writer) / Median(one);
}

BENCHMARK(BM_Writer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWriteAndFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterOverOneWriteAndFsync)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendOverOneWriteAndFsync)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string folder = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_path = folder + "/list.txt";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
