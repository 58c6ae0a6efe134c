// SPDX-License-Identifier: MIT
// Arbitrary bytes against the pattern matcher and the natural order.
//
// Input: the first line is a pattern, every further line a name. Matching must not
// crash or hang, and must agree with a plain dynamic programme wherever the pattern's
// parts are well-formed UTF-8, also when enough "*.ext" parts join them to be looked
// up in a set; the order must be a strict total order that agrees with its key, and a
// folder snapshot must sort the names into it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/platform/pattern_reference.h"
#include "listing/listing.h"
#include "listing/natural_order.h"
#include "listing/pattern.h"

namespace {

using corvane::listing::NaturalLess;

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

  corvane::listing::Pattern pattern(patternText);
  for (std::string_view name : names) {
    bool matches = pattern.Matches(name);
    Require(matches == corvane::listing::Pattern(patternText).Matches(name));
    if (plain && name.size() <= 128)
      Require(matches == ReferenceMatcher::Matches(patternText, name));
    Require(corvane::listing::Pattern("*.*").Matches(name));
  }
  pattern.Matches(input);

  // Every part on its own against the reference; the list as a whole must match where
  // one of them does. Ten more extensions make the list take its set of extensions.
  std::vector<std::string> parts;
  for (std::string_view rest = patternText;;) {
    std::size_t end = rest.find(';');
    std::string_view part = rest.substr(0, end);
    while (!part.empty() && blank(part.front())) part.remove_prefix(1);
    while (!part.empty() && blank(part.back())) part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::string padded(patternText);
  for (int i = 0; i < 10; ++i) {
    parts.push_back("*.pad" + std::to_string(i));
    padded += ";*.pad" + std::to_string(i);
  }
  bool checkable = true;
  for (const std::string& part : parts) {
    checkable = checkable && part.size() <= 128 && ReferenceMatcher::IsUtf8(part);
  }
  if (checkable) {
    corvane::listing::Pattern list(padded);
    for (std::string_view name : names) {
      if (name.size() > 128) continue;
      bool any = false;
      for (const std::string& part : parts) {
        std::string folded = part;
        folded.erase(std::unique(folded.begin(), folded.end(),
                                 [](char x, char y) { return x == '*' && y == '*'; }),
                     folded.end());
        any = any || folded == "*.*" || ReferenceMatcher::Matches(part, name);
      }
      Require(list.Matches(name) == any);
    }
  }

  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  corvane::listing::FolderSnapshot folder(std::vector<std::string>(names.begin(), names.end()));
  Require(folder.size() == sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) Require(folder.name(i) == sorted[i]);

  constexpr std::size_t kMostNames = 24;
  if (names.size() > kMostNames) names.resize(kMostNames);
  std::vector<std::string> keys;
  for (std::string_view name : names) {
    corvane::listing::AppendNaturalSortKey(keys.emplace_back(), name);
  }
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
