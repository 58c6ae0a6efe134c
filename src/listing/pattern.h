// SPDX-License-Identifier: MIT
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane::listing {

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
// A long list of parts costs little: repeated parts count once, and the parts of the
// form "*.ext" are looked up by the name's endings in a set, and literal parts (no
// wildcard) by the whole name in another, not tried one by one. Other wildcard parts,
// when there are many, are grouped by fixed text a matching name must hold: their
// start ("DM-*.unr" starts with "dm-"), their end, or their longest literal run,
// whichever fewest parts share. A name is tried only against the parts whose fixed
// text it holds.
class Pattern {
 public:
  explicit Pattern(std::string_view text);
  bool Matches(std::string_view name) const;
  // True when every name matches ("*", "*.*").
  bool MatchesAll() const { return matchAll_; }

 private:
  struct Part {
    std::string text;       // folded to lower case, runs of '*' made one
    std::size_t fixed = 0;  // how many bytes a name needs at least
  };
  // Folds ASCII letters on both sides, so a name's own ending can be looked up.
  struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  bool MatchesExtension(std::string_view name) const;
  bool MatchesWildcard(std::string_view name) const;
  void IndexWildcardParts();
  using FoldedSet = std::unordered_set<std::string, FoldedHash, FoldedEqual>;

  // Wildcard parts grouped by a fixed start or end: the key's lengths, ascending,
  // and the parts (positions in parts_) under each key.
  struct AffixIndex {
    std::vector<std::size_t> lengths;
    std::bitset<256> firsts;  // the keys' first bytes: other positions need no look-up
    std::unordered_map<std::string, std::vector<std::uint32_t>, FoldedHash, FoldedEqual> parts;
  };
  enum class Anchor { Start, End, Anywhere };
  bool MatchesAny(const AffixIndex& index, std::string_view name, Anchor anchor) const;

  std::vector<Part> parts_;               // all but the "*.ext" ones
  std::vector<std::string> extensions_;   // of the "*.ext" parts, folded
  FoldedSet extensionSet_;                // when there are many
  FoldedSet literalSet_;                  // parts without a wildcard, when there are many
  bool indexed_ = false;                  // parts_ reached through the indexes below
  AffixIndex heads_;                      // by the text before the first wildcard
  AffixIndex tails_;                      // by the text after the last wildcard
  AffixIndex inners_;                     // by their longest literal run
  std::vector<std::uint32_t> unindexed_;  // parts without fixed text ("*?*"), in turn
  bool matchAll_ = false;
};

}  // namespace corvane::listing
