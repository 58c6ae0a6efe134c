// SPDX-License-Identifier: MIT
#pragma once

// The figures every benchmark reports, on any system: milliseconds and medians.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace corvane::bench {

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
