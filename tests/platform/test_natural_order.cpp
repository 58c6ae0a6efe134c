// SPDX-License-Identifier: MIT
#include "listing/natural_order.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"

namespace corvane::platform {

using listing::AppendNaturalSortKey;
using listing::NaturalLess;

namespace {

// A name's whole sort key, built as the folder sort builds it.
std::string KeyOf(std::string_view name) {
  std::string key;
  AppendNaturalSortKey(key, name);
  return key;
}

struct OrderCase {
  std::string before;
  std::string after;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << testing::CaseName(c.before) << "_before_" << testing::CaseName(c.after);
}

class NaturalOrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrderTable, OrdersPair) {
  const OrderCase& c = GetParam();
  EXPECT_TRUE(NaturalLess(c.before, c.after)) << "\"" << c.before << "\" < \"" << c.after << "\"";
  EXPECT_FALSE(NaturalLess(c.after, c.before));
  auto keyed = [](const std::string& s) { return std::make_pair(KeyOf(s), s); };
  EXPECT_LT(keyed(c.before), keyed(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NaturalOrderTable,
    ::testing::Values(
        // Numbers by value.
        OrderCase{"map2", "map10"}, OrderCase{"map9.unr", "map10.unr"}, OrderCase{"a1b", "a10"},
        OrderCase{"v1.9", "v1.10"}, OrderCase{"x99y", "x100"},
        OrderCase{"n" + std::string(239, '9'), "n1" + std::string(239, '0')},
        OrderCase{"n" + std::string(300, '9'), "n1" + std::string(300, '0')},
        OrderCase{"n" + std::string(70000, '9'), "n1" + std::string(70000, '0')},
        // Letters without case; equal keys fall back to the bytes.
        OrderCase{"a.txt", "B.txt"}, OrderCase{"B.txt", "c.txt"}, OrderCase{"A.txt", "a.txt"},
        OrderCase{"README", "readme"}, OrderCase{"Zeta", "zeta"}, OrderCase{"alpha", "Zeta"},
        // Leading zeros tie on the number; the bytes order them then.
        OrderCase{"file01", "file1"}, OrderCase{"file001", "file01"}, OrderCase{"file1", "file02"},
        OrderCase{"file09", "file10"}, OrderCase{"a0", "a00"}, OrderCase{"a00", "a1"},
        OrderCase{"a0b", "a00c"},
        // Shorter first on a common start.
        OrderCase{"", "a"}, OrderCase{"", "0"}, OrderCase{"map", "map2"}, OrderCase{"a", "a0"},
        OrderCase{"file", "file.txt"},
        // Digits sort where '0' sorts among the bytes: after blank and most
        // punctuation, before letters and '_' (ASCII, letters folded).
        OrderCase{" x", "1x"}, OrderCase{"-1", "1"}, OrderCase{"!a", "0a"}, OrderCase{"9x", "ax"},
        OrderCase{"9x", "_x"}, OrderCase{"5", "Z"}, OrderCase{"_a", "Zz"},
        OrderCase{"a.txt", "a_txt"}, OrderCase{"a.1", "a1"},
        // Bytes beyond ASCII compare as unsigned bytes, never folded.
        OrderCase{"z", "\xc3\xa9"}, OrderCase{"\xc3\x89", "\xc3\xa9"},
        OrderCase{"\x80"
                  "a",
                  "\x80"
                  "B"},
        OrderCase{"\x7f", "\xff"},
        OrderCase{"a\xff"
                  "2",
                  "a\xff"
                  "10"},
        OrderCase{std::string("a\0b", 3), "a1"}));

TEST(NaturalOrder, KeyFoldsCaseAndEncodesDigitRuns) {
  EXPECT_EQ(KeyOf("Map10.UNR"), std::string("map0\x02"
                                            "10.unr"));
  EXPECT_EQ(KeyOf("x007"), std::string("x0\x01"
                                       "7"));
  EXPECT_EQ(KeyOf("0"), std::string("0\0", 2));
  EXPECT_EQ(KeyOf(""), "");
  EXPECT_FALSE(NaturalLess("same", "same"));
}

// Random names over an alphabet rich in the characters that matter (digits, zeros,
// both cases, punctuation next to the digits, high bytes) exercise the order as a
// whole: it must be a strict total order that agrees with its key.
TEST(NaturalOrder, IsStrictTotalOrderAgreeingWithKey) {
  const std::string alphabet = "0001923aAbZz_.- \x7f\x80\xc3\xa9\xff";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> length(0, 10);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> names(600);
  for (std::string& name : names) {
    std::size_t n = length(random);
    for (std::size_t i = 0; i < n; ++i) name.push_back(alphabet[pick(random)]);
  }
  auto keyed = [](const std::string& s) { return std::make_pair(KeyOf(s), s); };
  for (const std::string& a : names) {
    EXPECT_FALSE(NaturalLess(a, a)) << a;
    for (const std::string& b : names) {
      bool less = NaturalLess(a, b);
      ASSERT_EQ(less, keyed(a) < keyed(b)) << "\"" << a << "\" vs \"" << b << "\"";
      if (less) {
        ASSERT_FALSE(NaturalLess(b, a)) << "\"" << a << "\" vs \"" << b << "\"";
      } else if (!NaturalLess(b, a)) {
        ASSERT_EQ(a, b);
      }
    }
  }
  std::uniform_int_distribution<std::size_t> any(0, names.size() - 1);
  for (int i = 0; i < 200000; ++i) {
    const std::string& a = names[any(random)];
    const std::string& b = names[any(random)];
    const std::string& c = names[any(random)];
    if (NaturalLess(a, b) && NaturalLess(b, c)) {
      ASSERT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
    }
  }
}

// The key as its rules read, one byte at a time: what the word-at-a-time builder must
// give for names long enough to take its fast path, with every byte that borders the
// letters and digits.
std::string PlainKey(std::string_view name) {
  std::string key;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < '0' || c > '9') {
      key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    std::size_t significant = i;
    while (significant < end && name[significant] == '0') ++significant;
    const std::size_t count = end - significant;
    key.push_back('0');
    if (count < 0xF0) {
      key.push_back(static_cast<char>(count));
    } else {
      std::string bytes;
      for (std::size_t rest = count; rest != 0; rest >>= 8)
        bytes.insert(bytes.begin(), static_cast<char>(rest & 0xFF));
      key.push_back(static_cast<char>(0xF0 + bytes.size()));
      key += bytes;
    }
    key.append(name.substr(significant, count));
    i = end;
  }
  return key;
}

TEST(NaturalOrder, KeyOfLongNamesAgreesWithItsRules) {
  const std::string alphabet = std::string("0019/:@AZ[`az{\x7f\x80\xc1\xda\xff.") + '\0';
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 50000; ++i) {
    std::string name;
    for (std::size_t n = length(random); n > 0; --n) name.push_back(alphabet[pick(random)]);
    ASSERT_EQ(KeyOf(name), PlainKey(name)) << name;
  }
  const std::string longRun = "a" + std::string(300, '7') + "b";
  EXPECT_EQ(KeyOf(longRun), PlainKey(longRun));
}

}  // namespace
}  // namespace corvane::platform
