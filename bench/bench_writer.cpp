// Writing a list of 1,000,000 names through the list file against one write() of
// the same bytes, prepared beforehand, to a file under the system's temporary folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/list_file.h"
#include "platform/system_services.h"

namespace {

constexpr int kNames = 1000000;

std::string g_path;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    made.reserve(kNames);
    char name[32];
    for (int i = 0; i < kNames; ++i) {
      std::snprintf(name, sizeof name, "file%06d.%s", i, i % 2 == 0 ? "txt" : "dat");
      made.emplace_back(name);
    }
    return made;
  }();
  return names;
}

const std::string& Prepared() {
  static const std::string bytes = [] {
    std::string all;
    for (const std::string& name : Names()) {
      all += name;
      all += "\r\n";
    }
    return all;
  }();
  return bytes;
}

void ThroughListFile() {
  auto file =
      corvane::platform::MakeSystemListFiles()->Open(g_path, corvane::ListFileSystem::Mode::Output);
  for (const std::string& name : Names()) {
    file->Write(name);
    file->Write("\r\n");
  }
  file->Close();
}

void OneWrite() {
  const std::string& bytes = Prepared();
  int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::close(fd) != 0) {
    std::perror("write");
    std::exit(1);
  }
}

void BM_ListFile(benchmark::State& state) {
  Names();
  for (auto _ : state) ThroughListFile();
}

void BM_OneWrite(benchmark::State& state) {
  Prepared();
  for (auto _ : state) OneWrite();
}

// Both in turn within each iteration; the time reported is the list file's.
void BM_ListFileOverOneWrite(benchmark::State& state) {
  Prepared();
  using Clock = std::chrono::steady_clock;
  double one = 0;
  double list = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    OneWrite();
    auto t1 = Clock::now();
    ThroughListFile();
    auto t2 = Clock::now();
    one += std::chrono::duration<double>(t1 - t0).count();
    double seconds = std::chrono::duration<double>(t2 - t1).count();
    list += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["one_write_ms"] = 1000 * one / static_cast<double>(state.iterations());
  state.counters["ratio"] = list / one;
}

BENCHMARK(BM_ListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFileOverOneWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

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
