// SPDX-License-Identifier: MIT
#pragma once

// The contract's rows as GoogleTest tests, one per row, named by the row.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

#include "contract/contract.h"

namespace corvane::contract {

template <class Driver>
void PrintTo(const Row<Driver>& row, std::ostream* out) {
  *out << row.name;
}

template <class Driver>
std::string RowName(const ::testing::TestParamInfo<Row<Driver>>& info) {
  return info.param.name;
}

// Reports a row's verdict as it stands; the judging is Judge's.
inline void Report(const Verdict& verdict) {
  switch (verdict.outcome) {
    case Verdict::Outcome::Pass:
      return;
    case Verdict::Outcome::Skip:
      GTEST_SKIP() << verdict.reason;
    case Verdict::Outcome::Fail:
      for (const std::string& failure : verdict.failures) ADD_FAILURE() << failure;
      return;
  }
}

}  // namespace corvane::contract

// One test suite a control kind and an implementation, one test a row: the suite
// Suite runs every row of rows() with a new Implementation (a Driver) each.
#define CORVANE_CONTRACT_SUITE(Suite, Driver, Implementation, rows)                            \
  class Suite : public ::testing::TestWithParam<::corvane::contract::Row<Driver>> {};          \
  TEST_P(Suite, Row) {                                                                         \
    Implementation driver;                                                                     \
    ::corvane::contract::Report(::corvane::contract::Judge<Driver>(GetParam(), driver));       \
  }                                                                                            \
  INSTANTIATE_TEST_SUITE_P(Contract, Suite, ::testing::ValuesIn(rows().begin(), rows().end()), \
                           ::corvane::contract::RowName<Driver>)
