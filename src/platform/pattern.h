#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

// A file list's pattern: '*' (any run) and '?' (one character) matched against the
// whole bare name, ASCII letters compared without case; nothing else is special.
// ';' separates several patterns; a name matching any of them matches. "*.*"
// matches every name, with or without a dot. A pattern is only ever compared with
// names: it never becomes part of a path.
//
// Details: blanks around each part are dropped ("*.txt; *.doc"), blanks inside stay;
// an empty part matches nothing, so "*.txt;" is "*.txt". '?' takes one UTF-8
// character, or one byte where the bytes are not UTF-8. Matching takes time linear
// in the name for the usual patterns and never more than name times pattern length.
class Pattern {
 public:
  explicit Pattern(std::string_view text);
  bool Matches(std::string_view name) const;

 private:
  std::vector<std::string> parts_;  // folded to lower case, runs of '*' made one
  std::vector<std::size_t> fixed_;  // per part: how many bytes a name needs at least
  bool matchAll_ = false;
};

bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace corvane::platform
