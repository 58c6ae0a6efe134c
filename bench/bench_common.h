// SPDX-License-Identifier: MIT
#pragma once

// What the in-process benchmarks on Linux share: the floor they are measured against
// (one bare readdir pass) and the figures they report (milliseconds, medians).
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <cstddef>
#include <string>

#include "figures.h"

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

}  // namespace corvane::bench
