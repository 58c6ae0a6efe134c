// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "controls/failure.h"
#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {
namespace {

// The program's one UTF-8/UTF-16 converter: names go to the system only when they
// decode; text that is only shown takes U+FFFD for the bytes that do not.
TEST(WideText, NamesRoundTripAndBadBytesFailOnlyWhereTheyWouldName) {
  const std::string name =
      "Maps \xC3\xA9t\xC3\xA9 \xF0\x9F\x97\xBA.unr";  // 2- and 4-byte characters
  EXPECT_EQ(Widen(name), L"Maps \u00E9t\u00E9 \U0001F5FA.unr");
  EXPECT_EQ(Narrow(Widen(name)), name);
  EXPECT_EQ(Widen(""), L"");

  struct Case {
    const char* what;
    std::string bytes;
    std::wstring shown;
  };
  const Case cases[] = {
      {"a prefix cut inside a character", "a\xC3", L"a\uFFFD"},
      {"a lone continuation byte", "\x80z", L"\uFFFDz"},
      {"Latin-1, not UTF-8", "caf\xE9", L"caf\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Widen(c.bytes), Failure) << c.what;
    EXPECT_THROW(Widen(c.bytes, BadBytes::Fail), Failure) << c.what;
    EXPECT_EQ(Widen(c.bytes, BadBytes::Replace), c.shown) << c.what;
  }
  EXPECT_EQ(Narrow(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");  // an unpaired surrogate
}

}  // namespace
}  // namespace corvane::platform::win32
