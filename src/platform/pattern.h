#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

// A file list's pattern: '*' (any run) and '?' (one character) matched against the
// whole bare name, ASCII letters compared without case; nothing else is special.
// ';' separates several patterns; a name matching any of them matches. "*.*"
// matches every name, with or without a dot. A pattern is only ever compared with
// names: it never becomes part of a path.
class Pattern {
 public:
  explicit Pattern(std::string_view text);
  bool Matches(std::string_view name) const;

 private:
  std::vector<std::string> parts_;  // folded to lower case
  bool matchAll_ = false;
};

bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace corvane::platform
