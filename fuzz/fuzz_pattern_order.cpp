// Arbitrary bytes against the pattern matcher and the natural order.
//
// Input: the first line is a pattern, every further line a name. Matching must not
// crash or hang, and must agree with a plain dynamic programme wherever the pattern
// is one part of well-formed UTF-8; the order must be a strict total order that
// agrees with its key.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/platform/pattern_reference.h"
#include "platform/natural_order.h"
#include "platform/pattern.h"

namespace {

using corvane::platform::NaturalLess;
using corvane::platform::NaturalSortKey;

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t lineEnd = input.find('\n');
  std::string_view patternText = input.substr(0, lineEnd);
  std::vector<std::string_view> names;
  if (lineEnd != std::string_view::npos) {
    std::string_view rest = input.substr(lineEnd + 1);
    for (;;) {
      std::size_t end = rest.find('\n');
      names.push_back(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  // The pattern also meets the whole input and itself, as names.
  names.push_back(patternText);

  using corvane::testing::ReferenceMatcher;
  std::string collapsed(patternText);
  collapsed.erase(std::unique(collapsed.begin(), collapsed.end(),
                              [](char x, char y) { return x == '*' && y == '*'; }),
                  collapsed.end());
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  bool plain = !patternText.empty() && patternText.size() <= 128 &&
               patternText.find(';') == std::string_view::npos && !blank(patternText.front()) &&
               !blank(patternText.back()) && collapsed != "*.*" &&
               ReferenceMatcher::IsUtf8(patternText);

  corvane::platform::Pattern pattern(patternText);
  for (std::string_view name : names) {
    bool matches = pattern.Matches(name);
    Require(matches == corvane::platform::MatchesPattern(patternText, name));
    if (plain && name.size() <= 128)
      Require(matches == ReferenceMatcher::Matches(patternText, name));
    Require(corvane::platform::Pattern("*.*").Matches(name));
  }
  pattern.Matches(input);

  constexpr std::size_t kMostNames = 24;
  if (names.size() > kMostNames) names.resize(kMostNames);
  std::vector<std::string> keys;
  for (std::string_view name : names) keys.push_back(NaturalSortKey(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    Require(!NaturalLess(names[i], names[i]));
    for (std::size_t j = 0; j < names.size(); ++j) {
      bool less = NaturalLess(names[i], names[j]);
      bool greater = NaturalLess(names[j], names[i]);
      Require(!(less && greater));
      Require(less || greater || names[i] == names[j]);
      std::string_view ki = keys[i];
      std::string_view kj = keys[j];
      Require(less == (ki < kj || (ki == kj && names[i] < names[j])));
      if (!less) continue;
      for (std::size_t k = 0; k < names.size(); ++k) {
        if (NaturalLess(names[j], names[k])) Require(NaturalLess(names[i], names[k]));
      }
    }
  }
  return 0;
}
