// SPDX-License-Identifier: MIT
#pragma once

// The contract's rows as GoogleTest tests, one per row, named by the row.

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "contract/contract.h"

namespace corvane::contract {

// A row an implementation is known not to hold yet, and why. A gap that runs must
// fail: once it holds, the test fails until the gap is taken out, so a mark never
// outlives its reason. A gap that does not run is one whose breach would be undefined
// behaviour in that implementation.
struct Gap {
  const char* row;
  const char* reason;
  bool runs;
};

// For an implementation that holds every row.
inline constexpr std::span<const Gap> kNoGaps{};

template <class Driver>
void PrintTo(const Row<Driver>& row, std::ostream* out) {
  *out << row.name;
}

template <class Driver>
std::string RowName(const ::testing::TestParamInfo<Row<Driver>>& info) {
  return info.param.name;
}

template <class Driver>
void ExpectRow(const Row<Driver>& row, std::type_identity_t<Driver>& driver,
               std::span<const Gap> gaps = {}) {
  const Gap* gap = nullptr;
  for (const Gap& g : gaps) {
    if (std::string_view(g.row) == row.name) gap = &g;
  }
  if (gap && !gap->runs) GTEST_SKIP() << "not run here: " << gap->reason;
  std::vector<std::string> failures;
  try {
    failures = Run(row, driver);
  } catch (const NotHeld& notHeld) {
    GTEST_SKIP() << notHeld.what();
  }
  if (gap) {
    if (failures.empty()) {
      ADD_FAILURE() << "this row holds now; take it out of the known gaps (" << gap->reason << ")";
    } else {
      std::string seen;
      for (const std::string& failure : failures) seen += "\n  " + failure;
      GTEST_SKIP() << "known gap, fails as expected: " << gap->reason << seen;
    }
    return;
  }
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace corvane::contract

// One test suite a control kind and an implementation, one test a row: the suite
// Suite runs every row of rows() with a new Implementation (a Driver) each.
#define CORVANE_CONTRACT_SUITE(Suite, Driver, Implementation, rows, gaps)                      \
  class Suite : public ::testing::TestWithParam<::corvane::contract::Row<Driver>> {};          \
  TEST_P(Suite, Row) {                                                                         \
    Implementation driver;                                                                     \
    ::corvane::contract::ExpectRow(GetParam(), driver, gaps);                                  \
  }                                                                                            \
  INSTANTIATE_TEST_SUITE_P(Contract, Suite, ::testing::ValuesIn(rows().begin(), rows().end()), \
                           ::corvane::contract::RowName<Driver>)
