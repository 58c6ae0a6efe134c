// SPDX-License-Identifier: MIT
// The one judge of a contract row, which every runner reports as it stands.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/contract.h"
#include "controls/failure.h"

using namespace corvane;
using namespace corvane::contract;

namespace {

using Outcome = Verdict::Outcome;

// One case of Judge: a body that uses a Check, and the outcome, failures and reason expected from
// it.
struct VerdictCase {
  const char* name;
  std::function<void(Check&)> body;
  Outcome outcome;
  // The start of each failure, in order, for Fail; the reason, for Skip.
  std::vector<std::string> failures;
  std::string reason;
};

void PrintTo(const VerdictCase& c, std::ostream* out) {
  *out << c.name;
}

// A text shorter than the prefix gives false, because compare takes only as much of the text as
// there is.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

const std::vector<VerdictCase>& Cases() {
  // Built once, on first call. ValuesIn reads the cases from it.
  static const std::vector<VerdictCase> cases{
      {"EveryExpectationHeld",
       [](Check& c) {
         c.Expect(true, "held");
         c.Equal(2, 2, "two");
       },
       Outcome::Pass,
       {},
       {}},
      {"OneExpectationFailed",
       [](Check& c) {
         c.Expect(true, "held");
         // Only the start of the failure is compared. It goes on after "test_verdict.cpp:" with
         // the place of this call, which varies with the code.
         c.Equal(std::vector<std::string>{"a"}, {"a", "b"}, "entries");
         c.Equal(1, 1, "one");
       },
       Outcome::Fail,
       {"entries: {\"a\"}, wanted {\"a\", \"b\"} (test_verdict.cpp:"},
       {}},
      {"EveryFailureKeptInOrder",
       [](Check& c) {
         c.Equal(3, 4, "count");
         c.Expect(false, "visible");
       },
       Outcome::Fail,
       {"count: 3, wanted 4", "visible: does not hold"},
       {}},
      {"ARefusalThatDidNotComeFails",
       [](Check& c) { c.Refuses([] {}, "setPath"); },
       Outcome::Fail,
       {"setPath: threw no Failure"},
       {}},
      {"AFailureEscapedAfterAHeldCheck",
       [](Check& c) {
         c.Expect(true, "held");
         // A Failure thrown outside Refuses fails the row even after a check has held.
         throw Failure("Path not found");
       },
       Outcome::Fail,
       {"a Failure escaped the row: \"Path not found\""},
       {}},
      {"AnotherExceptionEscaped",
       [](Check& c) {
         c.Expect(true, "held");
         throw std::runtime_error("no row Maps");
       },
       Outcome::Fail,
       {"an exception escaped the row: \"no row Maps\""},
       {}},
      {"NothingChecked", [](Check&) {}, Outcome::Fail, {"the row checked nothing"}, {}},
      {"SkippedWithItsReason",
       [](Check& c) {
         c.Expect(true, "held");
         // A skip after checks that held is still a skip.
         c.Skip("one drive only");
       },
       Outcome::Skip,
       {},
       "one drive only"},
      {"SkippedBeforeAnyCheck",
       [](Check& c) { c.Skip("one drive only"); },
       Outcome::Skip,
       {},
       "one drive only"},
      {"ASkipAfterAFailureStillFails",
       [](Check& c) {
         c.Expect(false, "visible");
         // A failure recorded before the skip outweighs it, so the outcome is Fail.
         c.Skip("one drive only");
       },
       Outcome::Fail,
       {"visible: does not hold"},
       {}},
      {"AnExceptionAfterASkipFails",
       [](Check& c) {
         c.Skip("one drive only");
         // An exception after a skip fails the row. A skip with an empty reason is reported with a
         // fixed reason of its own.
         throw std::runtime_error("gone");
       },
       Outcome::Fail,
       {"an exception escaped the row"},
       {}},
      {"ASkipWithoutAReasonStillSaysSo",
       [](Check& c) { c.Skip(""); },
       Outcome::Skip,
       {},
       "skipped without a reason"},
  };
  return cases;
}

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, Judge) {
  const VerdictCase& c = GetParam();
  // Judge here takes only a body, with no driver.
  const Verdict verdict = Judge(c.body);
  EXPECT_EQ(verdict.outcome, c.outcome);
  EXPECT_EQ(verdict.reason, c.reason);
  // The counts must match first. ASSERT stops the test there, so the loop never reads past the
  // shorter list.
  ASSERT_EQ(verdict.failures.size(), c.failures.size());
  for (std::size_t i = 0; i < c.failures.size(); ++i) {
    EXPECT_TRUE(StartsWith(verdict.failures[i], c.failures[i]))
        << verdict.failures[i] << "\n  does not start with " << c.failures[i];
  }
}

// Each test is named after its case, so the case names must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(Contract, Verdicts, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                           return std::string(info.param.name);
                         });

// A row runs against its driver: the row's body gets the driver it was judged with.
struct CountingDriver {
  int runs = 0;
};

TEST(Judge, RunsTheRowOnceWithItsDriver) {
  // The row takes its driver by reference, so driver.runs afterwards shows how many times the body
  // ran.
  const Row<CountingDriver> row{"Counts", [](CountingDriver& d, Check& c) {
                                  ++d.runs;
                                  c.Equal(d.runs, 1, "runs");
                                }};
  CountingDriver driver;
  EXPECT_EQ(Judge(row, driver).outcome, Outcome::Pass);
  EXPECT_EQ(driver.runs, 1);
}

}  // namespace
