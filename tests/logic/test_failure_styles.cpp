// SPDX-License-Identifier: MIT
// Where failures go: the three styles leave a trace of what they let go, and the
// entry of an event drops what no handler caught, but not a programming error in a
// debug build.
#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/event_entry.h"
#include "controls/failure_styles.h"
#include "model/model_services.h"

namespace corvane::testing {
namespace {

TEST(FailureStyles, ResumeNextAndSilentEndLeaveATraceOfWhatTheySkip) {
  model::ModelDiagnostics log;
  int steps = 0;
  ResumeNext(log, [&] { ++steps; });
  ResumeNext(log, [&] { throw Failure("Path not found"); });
  SilentEnd(log, [&] {
    throw Failure("Disk full");
    ++steps;  // never reached
  });
  EXPECT_TRUE(ResumeNextTest(log, []() -> bool { throw Failure("Device unavailable"); }));
  EXPECT_FALSE(ResumeNextTest(log, [] { return false; }));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(log.skipped,
            (std::vector<std::string>{"Path not found", "Disk full", "Device unavailable"}));
  EXPECT_TRUE(log.dropped.empty());
}

TEST(FailureStyles, OnlyTheProgramsFailureIsSkipped) {
  model::ModelDiagnostics log;
  EXPECT_THROW(ResumeNext(log, [] { throw std::logic_error("bad index"); }), std::logic_error);
  EXPECT_THROW(SilentEnd(log, [] { throw std::runtime_error("other"); }), std::runtime_error);
  EXPECT_TRUE(log.skipped.empty());
}

TEST(EventEntry, DropsAndLogsWhatNoHandlerCaught) {
  model::ModelDiagnostics log;
  AtEventEntry(log, [] { throw Failure("Access is denied."); });
  AtEventEntry(log, [] { throw std::bad_alloc(); });
  int calls = 0;
  AtEventEntry(log, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(log.dropped.size(), 2u);
  EXPECT_EQ(log.dropped[0], "Access is denied.");
  EXPECT_TRUE(log.skipped.empty());
}

TEST(EventEntryDeathTest, AProgrammingErrorStopsADebugBuild) {
  model::ModelDiagnostics log;
#ifdef NDEBUG
  AtEventEntry(log, [] { throw std::out_of_range("no control Dir2 in frmMain"); });
  EXPECT_EQ(log.dropped, (std::vector<std::string>{"no control Dir2 in frmMain"}));
#else
  EXPECT_DEATH(AtEventEntry(log, [] { throw std::out_of_range("no control Dir2 in frmMain"); }),
               "no control Dir2 in frmMain");
#endif
}

// Names in messages: no control character reaches a terminal or a message box raw,
// whatever it is; printable text, backslashes and other UTF-8 stay as they are.
TEST(FailureStyles, NamesInMessagesShowTheirControlCharactersEscaped) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"maps.txt", "maps.txt"},
      {"C:\\Maps\\a b.unr", "C:\\Maps\\a b.unr"},
      {"two\nlines\r\ttab", "two\\nlines\\r\\ttab"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"del\x7f", "del\\x7F"},
      {"nel\xc2\x85 csi\xc2\x9b", "nel\\u0085 csi\\u009B"},
      {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\u2028para\\u2029"},
      {"Über \xd0\x96\xe2\x80\x94", "Über \xd0\x96\xe2\x80\x94"},  // letters and a dash
      {"\xc2", "\xc2"},                                            // cut short: as is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedName(c.name), c.shown);
    EXPECT_EQ(EscapedName(EscapedName(c.name)), c.shown) << "showing twice changes nothing more";
  }
}

}  // namespace
}  // namespace corvane::testing
