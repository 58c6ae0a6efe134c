#pragma once

// What the in-process benchmarks share: the floor they are measured against (one bare
// readdir pass) and the figures they report (milliseconds, medians).
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace corvane::bench {

// One bare readdir pass over a folder; gives the number of entries.
inline std::size_t BareReaddir(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir)) {
    benchmark::DoNotOptimize(entry->d_name[0]);
    ++count;
  }
  closedir(dir);
  return count;
}

inline double Ms(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The middle value; of an even count, the mean of the two middle ones.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace corvane::bench
