// SPDX-License-Identifier: MIT
#include "paths/temp_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace corvane::platform {

using paths::IsTempName;
using paths::TempName;

namespace {

// Both writers clear what IsTempName recognises, so the rule must take every name that
// TempName gives and nothing else, alike in its narrow and its wide (Windows) form.
TEST(TempName, GivesTheBitsHighestFirst) {
  EXPECT_EQ(TempName(0x0123456789abcdefULL), ".corvane-0123456789abcdef.tmp");
  EXPECT_EQ(TempName(0), ".corvane-0000000000000000.tmp");
  EXPECT_EQ(TempName(~std::uint64_t{0}), ".corvane-ffffffffffffffff.tmp");
}

TEST(TempName, RecognisesItsOwnNamesOnly) {
  const struct {
    std::string name;
    bool ours;
  } cases[] = {
      {TempName(0x0123456789abcdefULL), true},
      {TempName(0xfedcba9876543210ULL), true},
      {".corvane-0123456789ABCDEF.tmp", false},   // upper case: not from TempName
      {".corvane-0123456789abcde.tmp", false},    // a digit short
      {".corvane-0123456789abcdef0.tmp", false},  // a digit over
      {".corvane-0123456789abcdeg.tmp", false},   // not a hex digit
      {".corvane-0123456789abcdef.txt", false},   // another suffix
      {"corvane-0123456789abcdef.tmp", false},    // not hidden
      {".Corvane-0123456789abcdef.tmp", false},   // another prefix
      {".corvane-0123456789abcdef.tmp.", false},  // something after
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTempName(c.name), c.ours);
    EXPECT_EQ(IsTempName(std::wstring(c.name.begin(), c.name.end())), c.ours);
  }
}

}  // namespace
}  // namespace corvane::platform
