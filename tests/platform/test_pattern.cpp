// SPDX-License-Identifier: MIT
#include "listing/pattern.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>

#include "case_name.h"
#include "listing/listing.h"
#include "pattern_reference.h"
#include "platform/system_lister.h"
#include "temp_folder.h"

namespace corvane::platform {

using listing::FolderSnapshot;
using listing::Listing;
using listing::Pattern;

namespace {

struct PatternCase {
  const char* pattern;
  std::string name;
  bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << testing::CaseName(c.pattern) << "_on_" << testing::CaseName(c.name);
}

class PatternTable : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTable, MatchesWholeName) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(Pattern(c.pattern).Matches(c.name), c.matches)
      << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTable,
    ::testing::Values(
        // "*.*" takes every name, with or without a dot, like Windows.
        PatternCase{"*.*", "README", true}, PatternCase{"*.*", "a.txt", true},
        PatternCase{"*.*", ".profile", true}, PatternCase{"*", "anything", true},
        PatternCase{"*.*", "", true},
        // Whole name, not a part of it.
        PatternCase{"*.txt", "notes.txt", true}, PatternCase{"*.txt", "notes.txt.bak", false},
        PatternCase{"*.txt", "txt", false}, PatternCase{"*.txt", ".txt", true},
        PatternCase{"map", "map", true}, PatternCase{"map", "maps", false},
        PatternCase{"map", "xmap", false},
        // ASCII letters without case, other bytes exactly.
        PatternCase{"*.TXT", "notes.txt", true}, PatternCase{"*.txt", "NOTES.TxT", true},
        PatternCase{"\xc3\xa9*", "\xc3\x89t\xc3\xa9", false},
        PatternCase{"\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},
        // '?' is one character: one byte, a whole UTF-8 character, or a stray byte.
        PatternCase{"map?.unr", "map1.unr", true}, PatternCase{"map?.unr", "map.unr", false},
        PatternCase{"map?.unr", "map12.unr", false}, PatternCase{"?.txt", "\xc3\xa9.txt", true},
        PatternCase{"??.txt", "\xc3\xa9.txt", false}, PatternCase{"?.txt", "\xff.txt", true},
        PatternCase{"*?", "", false}, PatternCase{"?*?", "ab", true},
        PatternCase{"a*b?c", "axxbyc", true}, PatternCase{"a*b?c", "axxbc", false},
        PatternCase{"*a*b*", "xaxxbx", true}, PatternCase{"*a*b*", "xbxxax", false},
        PatternCase{"**.txt", "a.txt", true}, PatternCase{"*?*.t?t", "ab.txt", true},
        // ';' separates patterns; empty parts match nothing; blanks around parts go.
        PatternCase{"*.txt;*.doc", "a.doc", true}, PatternCase{"*.txt;*.doc", "a.pdf", false},
        PatternCase{"*.txt;doc", "doc", true}, PatternCase{"*.txt;doc", "a.doc", false},
        PatternCase{"*.txt;", "a.txt", true}, PatternCase{"*.txt;", "", false},
        PatternCase{";", "a", false}, PatternCase{"", "", false}, PatternCase{"", "a", false},
        PatternCase{"*.txt; *.doc", "a.doc", true}, PatternCase{"  *.txt  ", "a.txt", true},
        // Blanks inside a pattern are part of it; a blank typed after the extension is not.
        PatternCase{"*.my ext", "a.my ext", true}, PatternCase{"*.my ext", "a.myext", false},
        PatternCase{"*.txt ", "a.txt", true}, PatternCase{"*. ", "a.", true},
        PatternCase{"*. ", "a. ", false}, PatternCase{" ", " ", false},
        // An extension typed with its dot gives "*..txt": only names ending in "..txt".
        PatternCase{"*..txt", "a.txt", false}, PatternCase{"*..txt", "a..txt", true},
        // Nothing but '*' and '?' is special.
        PatternCase{"[ab].txt", "a.txt", false}, PatternCase{"[ab].txt", "[ab].txt", true},
        PatternCase{"\\*.txt", "\\x.txt", true}, PatternCase{"a.txt", "atxt", false},
        PatternCase{"../x", "x", false}, PatternCase{"*/*", "a", false}));

// A pattern that looks like a path only ever meets the bare names of the folder.
TEST(Pattern, PathLikeTextMatchesNothingInARealFolder) {
  corvane::testing::TempFolder root;
  root.Write("x");
  ASSERT_EQ(mkdir((root / "folder").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root / "folder/sub").c_str(), 0755), 0);
  root.Write("folder/a");
  root.Write("folder/sub/b");
  auto folder = std::make_shared<const FolderSnapshot>(ReadFolder(root / "folder"));
  ASSERT_EQ(folder->size(), 1u);
  for (const char* text : {"../x", "*/*", "sub/b", "../*", "/*", "*/"}) {
    EXPECT_EQ(Listing(folder, text).count(), 0) << text;
  }
  EXPECT_EQ(Listing(folder, "*").count(), 1);
}

// The greedy matcher against a plain dynamic programme, on random patterns and names
// over a small alphabet that holds both cases and characters of one to four bytes.
TEST(Pattern, AgreesWithReferenceOnRandomPatterns) {
  const std::vector<std::string> pieces = {
      "a", "A", "b", ".", "*", "*", "?", "?", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
  const std::vector<std::string> namePieces = {
      "a", "A", "b", ".", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe2\x82", "\xff"};
  std::mt19937 random(99);
  std::uniform_int_distribution<std::size_t> length(0, 7);
  auto make = [&](const std::vector<std::string>& from) {
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    std::string made;
    for (std::size_t n = length(random); n > 0; --n) made += from[pick(random)];
    return made;
  };
  int matched = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string pattern = make(pieces);
    std::string name = make(namePieces);
    std::string collapsed = pattern;
    collapsed.erase(std::unique(collapsed.begin(), collapsed.end(),
                                [](char x, char y) { return x == '*' && y == '*'; }),
                    collapsed.end());
    if (pattern.empty() || collapsed == "*.*") continue;  // nothing; every name
    bool expected = corvane::testing::ReferenceMatcher::Matches(pattern, name);
    ASSERT_EQ(Pattern(pattern).Matches(name), expected)
        << "pattern \"" << pattern << "\" name \"" << name << "\"";
    matched += expected;
  }
  EXPECT_GT(matched, 10000);
}

// A megabyte of stars and letters must not backtrack its way into a hang.
TEST(Pattern, MegabytePatternAgainstLongNameEndsQuickly) {
  std::string pattern;
  for (int i = 0; i < 512 * 1024; ++i) pattern += "*a";
  std::string name(1 << 20, 'a');
  EXPECT_TRUE(Pattern(pattern).Matches(name));
  EXPECT_FALSE(Pattern(pattern + "b").Matches(name));
  EXPECT_FALSE(Pattern(pattern + "?b").Matches(name));
  EXPECT_FALSE(Pattern(pattern).Matches(std::string(1000, 'a')));
  std::string mixed;
  for (int i = 0; i < 1 << 19; ++i) mixed += "ab";
  EXPECT_TRUE(Pattern(pattern + "*b").Matches(mixed));
  EXPECT_FALSE(Pattern(pattern + "*c").Matches(mixed));
}

// A list of parts matches a name when one of its parts does, whatever the number of
// parts: lists long enough to take the set of extensions, with repeats, other
// wildcards and odd extensions (empty, dotted, with a blank), against names with
// several dots and either case.
TEST(Pattern, ListOfPartsMatchesWhereOnePartDoes) {
  const std::vector<std::string> parts = {"*.txt", "*.TXT", "*.doc", "*.", "*.tar.gz", "*.my ext",
                                          "*.u?x", "map*",  "*.t*",  "*x", "a.b",      "*..c"};
  const std::vector<std::string> names = {
      "a.txt", "A.TxT", "b.doc.txt", "x.",   "a.tar.gz", "a.gz", "z.my ext", "q.unx",
      "map1",  "tx",    "a.b",       "a..c", "a.c",      "txt",  ".txt",     ""};
  std::mt19937 random(3);
  std::uniform_int_distribution<std::size_t> pick(0, parts.size() - 1);
  std::uniform_int_distribution<int> count(1, 30);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    std::vector<std::string> chosen;
    for (int n = count(random); n > 0; --n) {
      chosen.push_back(parts[pick(random)]);
      text += (text.empty() ? "" : ";") + chosen.back();
    }
    for (int filler = 0; round % 2 == 0 && filler < 20; ++filler) {
      text += ";*.ext" + std::to_string(filler);  // enough plain extensions for the set
    }
    for (int filler = 0; round % 3 == 0 && filler < 20; ++filler) {
      text += ";Plain" + std::to_string(filler);  // enough literal parts for their set
    }
    const Pattern pattern(text);
    for (const std::string& name : names) {
      bool any = false;
      for (const std::string& part : chosen) any = any || Pattern(part).Matches(name);
      ASSERT_EQ(pattern.Matches(name), any) << "pattern \"" << text << "\" name \"" << name << "\"";
    }
  }
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "*.ext" + std::to_string(i % 5000) + ";";
  EXPECT_TRUE(Pattern(many).Matches("last.EXT4999"));
  EXPECT_FALSE(Pattern(many).Matches("last.ext5000"));
  std::string plain;
  for (int i = 0; i < 20000; ++i) plain += "Map" + std::to_string(i) + ".unr;";
  EXPECT_TRUE(Pattern(plain).Matches("map19999.UNR"));
  EXPECT_FALSE(Pattern(plain).Matches("map20000.unr"));
  EXPECT_FALSE(Pattern(plain).Matches("map1.unr.bak"));
}

// Many wildcard parts are grouped by their fixed start or end: the grouped list must
// match exactly where one of its parts does by the plain matcher. Parts share starts
// and ends (as "DM-*.unr" lists do), some have neither ("*a*"), some end in '?' or
// start with one, against names of both cases and of several bytes a character.
TEST(Pattern, ManyWildcardPartsMatchWhereOnePartDoes) {
  const std::vector<std::string> heads = {"", "", "dm-", "DM-", "ctf-", "a", "\xc3\xa9", "?"};
  const std::vector<std::string> middles = {"*", "*", "?", "*?", "?*", "*a*", "*.*", "*-*"};
  const std::vector<std::string> tails = {"", "", ".unr", ".UNR", "1.unr", "x", ".u?x", "?"};
  const std::vector<std::string> names = {
      "DM-Deck16][.unr", "dm-a.unr", "CTF-Face.unr", "ctf-x1.UNR", "a",   "ax", "\xc3\xa9x.unr",
      "\xc3\xa9",        "DM-",      "dm-.unr",      "abc.utx",    "a-b", "",   ".unr",
      "q1.unr",          "DM-x.utx", "zzz"};
  std::mt19937 random(31);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  int matched = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> chosen;
    std::string text;
    for (int n = std::uniform_int_distribution<int>(9, 60)(random); n > 0; --n) {
      chosen.push_back(pick(heads) + pick(middles) + pick(tails));
      text += chosen.back() + ";";
    }
    const Pattern pattern(text);
    for (const std::string& name : names) {
      bool any = false;
      for (const std::string& part : chosen) {
        // "*.*" matches every name, dot or not, as Windows has it.
        any = any || part == "*.*" || corvane::testing::ReferenceMatcher::Matches(part, name);
      }
      ASSERT_EQ(pattern.Matches(name), any) << "pattern \"" << text << "\" name \"" << name << "\"";
      matched += any;
    }
  }
  EXPECT_GT(matched, 1000);
}

}  // namespace
}  // namespace corvane::platform
