// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "controls/failure.h"
#include "platform/posix/wine_registry.h"
#include "temp_folder.h"

namespace corvane::platform {
namespace {

using ::testing::HasSubstr;

// Reads the fixture in binary, so its line ends reach the reader byte for byte. A missing or empty
// file is reported as a non-fatal failure and comes back as an empty string, so the test goes on
// and its checks fail as well.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(CORVANE_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str().empty()) ADD_FAILURE() << "fixture missing or empty: " << name;
  return text.str();
}

// Puts a carriage return before every line feed, so "a\nb\n" becomes "a\r\nb\r\n". A "\r\n"
// already in the text would become "\r\r\n", so this suits only text with bare line feeds.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Replaces only the first occurrence. When `from` is absent, the test gets a non-fatal failure and
// the text comes back unchanged, so that case then reads the unaltered file and usually fails its
// own check too.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "not in the text: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// Parses the whole text again on every call; "system.reg" is the file name the reader is given for
// this stream.
std::string Read(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  return WineRegistry::Read(in, name, "system.reg");
}

// The failure's description, or nullopt when the read succeeded.
std::optional<std::string> FailureOf(const std::string& text, const std::string& name) {
  // Only Failure is caught here; any other exception leaves the test as an error instead of being
  // counted as a failed read.
  try {
    Read(text, name);
  } catch (const Failure& failure) {
    return failure.description();
  }
  return std::nullopt;
}

// A lookup and what it gives: text, or a failure whose description holds `failure`.
struct Lookup {
  const char* name;
  const char* text;
  // Null means the row expects `text`. Rows that expect a failure leave `text` null.
  const char* failure = nullptr;
};

// Checks every row, whichever rows fail before it.
void ExpectLookups(const std::string& text, std::initializer_list<Lookup> lookups) {
  // Each row parses the text on its own, twice when it expects text (FailureOf, then Read), so a
  // bad row never hides the rows after it.
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    if (lookup.failure) {
      if (const auto failure = FailureOf(text, lookup.name)) {
        EXPECT_THAT(*failure, HasSubstr(lookup.failure));
      } else {
        // The read succeeded where a failure was expected; reading again shows which text it gave.
        ADD_FAILURE() << "read " << Read(text, lookup.name);
      }
    } else if (const auto failure = FailureOf(text, lookup.name)) {
      // An unexpected failure: its description becomes the message.
      ADD_FAILURE() << *failure;
    } else {
      EXPECT_EQ(Read(text, lookup.name), lookup.text);
    }
  }
}

// Runs each TEST_P twice: on the fixture as stored, and with every line feed preceded by a
// carriage return.
class LineEnds : public ::testing::TestWithParam<bool> {
 protected:
  std::string Text(const std::string& fixture) const {
    return GetParam() ? WithCrLf(Fixture(fixture)) : Fixture(fixture);
  }
};
// The name generator makes the two runs show up with the suffixes Lf and CrLf.
INSTANTIATE_TEST_SUITE_P(WineRegistry, LineEnds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CrLf" : "Lf"; });

TEST_P(LineEnds, DecodesEscapesToUtf8) {
  const std::string text = Text("escapes.reg");
  // Expected strings are split into adjacent literals wherever a hex escape is followed by a digit
  // or letter, because a C++ hex escape would otherwise swallow the characters after it.
  ExpectLookups(text, {
                          {"HKLM\\SOFTWARE\\Escapes\\backslash", "C:\\Games\\UT"},
                          {"HKLM\\SOFTWARE\\Escapes\\quote", "say \"hi\""},
                          {"HKLM\\SOFTWARE\\Escapes\\brackets", "[x]"},
                          {"HKLM\\SOFTWARE\\Escapes\\controls", "\a\b\x1b\f\n\r\t\v"},
                          {"HKLM\\SOFTWARE\\Escapes\\hex4",
                           "\xc3\xa9"
                           "1"},
                          {"HKLM\\SOFTWARE\\Escapes\\hex2", "caf\xc3\xa9"},
                          {"HKLM\\SOFTWARE\\Escapes\\hex4greedy",
                           "\xe4\x85\x82"
                           "5"},
                          {"HKLM\\SOFTWARE\\Escapes\\hexnodigit", "xyz"},
                          {"HKLM\\SOFTWARE\\Escapes\\surrogates", "\xf0\x9f\x98\x80!"},
                          {"HKLM\\SOFTWARE\\Escapes\\lonehigh", "a\xef\xbf\xbd-"},
                          {"HKLM\\SOFTWARE\\Escapes\\lonelow", "a\xef\xbf\xbd-"},
                          {"HKLM\\SOFTWARE\\Escapes\\highhigh", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
                          {"HKLM\\SOFTWARE\\Escapes\\octal", "A\b2\ax"},
                          {"HKLM\\SOFTWARE\\Escapes\\other", "q% "},
                          {"HKLM\\SOFTWARE\\Escapes\\raw",
                           "Gr\xc3\xbc\xc3\x9f"
                           "e"},
                          {"HKLM\\SOFTWARE\\Escapes\\nul", "ab"},
                          {"HKLM\\SOFTWARE\\Escapes\\empty", ""},
                          {"HKLM\\SOFTWARE\\Escapes\\name", "escaped name"},
                          {"HKLM\\SOFTWARE\\Caf\xc3\xa9\\Sub[1]\\v", "key with escapes"},
                      });
}

TEST_P(LineEnds, GivesStringsAndNumbersAsText) {
  // A name ending in a backslash asks for the key's default value. The multi-string, binary and
  // hex(2) values fail with messages naming their type, and "after" proves the lines continuing
  // "long" are consumed with it.
  ExpectLookups(Text("escapes.reg"),
                {
                    {"HKLM\\SOFTWARE\\Escapes\\", "default text"},
                    {"HKLM\\SOFTWARE\\Escapes\\plain", "tagged"},
                    {"HKLM\\SOFTWARE\\Escapes\\expand", "%SystemRoot%\\x"},
                    // Numbers as the shell's RegRead gives them: signed 32-bit.
                    {"HKLM\\SOFTWARE\\Escapes\\number", "42"},
                    {"HKLM\\SOFTWARE\\Escapes\\negative", "-1"},
                    {"HKLM\\SOFTWARE\\Escapes\\short", "7"},
                    {"HKLM\\SOFTWARE\\Escapes\\largest", "2147483647"},
                    {"HKLM\\SOFTWARE\\Escapes\\multi", nullptr, "nor a number (str(7)"},
                    {"HKLM\\SOFTWARE\\Escapes\\binary", nullptr, "nor a number (hex"},
                    {"HKLM\\SOFTWARE\\Escapes\\long", nullptr, "nor a number (hex(2)"},
                    // The lines continuing "long" are not read as lines of their own.
                    {"HKLM\\SOFTWARE\\Escapes\\after", "after the continued value"},
                    {"HKLM\\SOFTWARE\\Escapes\\blanks", "blanks around the equals sign"},
                    {"HKLM\\SOFTWARE\\Escapes\\missing", nullptr, "not found"},
                });
}

TEST_P(LineEnds, MatchesRootKeyAndValueNamesWithoutCase) {
  // The full root name and the short HKLM both work, and the key path and value name match in any
  // case.
  ExpectLookups(Text("escapes.reg"),
                {
                    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Escapes\\folder", "C:\\Mixed Case"},
                    {"hklm\\software\\ESCAPES\\FOLDER", "C:\\Mixed Case"},
                    {"HKLM\\Software\\caf\xc3\xa9\\SUB[1]\\V", "key with escapes"},
                });
}

TEST_P(LineEnds, ReadsTheGameKeyAsWineWritesIt) {
  const std::string key = "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\";
  const std::string text = Text("wine8_excerpt.reg");
  EXPECT_EQ(Read(text, key + "folder"), "C:\\UnrealTournament");
  EXPECT_EQ(Read(text, key), "dflt");
  EXPECT_EQ(Read(text, key + "uni"), "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
  EXPECT_EQ(Read(text, key + "xfolder"), "%SystemRoot%\\x \"q\" \\back");
  EXPECT_EQ(Read(text, key + "num"), "42");
  // value_or("") turns an unexpected successful read into a failed HasSubstr check instead of a
  // dereference of an empty optional.
  for (const char* other : {"bin", "multi"}) {
    EXPECT_THAT(FailureOf(text, key + other).value_or(""), HasSubstr("nor a number")) << other;
  }
  EXPECT_EQ(Read(text,
                 "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment\\"
                 "winsysdir"),
            "C:\\windows\\system32");
}

// Whatever the #arch line says, or without one (a file written by hand or by an older
// Wine), a 32-bit installer's keys may be under Wow6432Node: they are looked at first.
TEST(WineRegistry, LooksUnderWow6432NodeFirstWhateverTheArch) {
  const std::string win64 = Fixture("views.reg");
  // Three files from one fixture: as stored, with the #arch line removed and with it changed to
  // win32. Replace flags the test if the fixture lacks that line.
  const std::pair<const char*, std::string> arches[] = {
      {"win64", win64},
      {"no #arch", Replace(win64, "#arch=win64\n", "")},
      {"win32", Replace(win64, "#arch=win64", "#arch=win32")},
  };
  for (const auto& [arch, text] : arches) {
    SCOPED_TRACE(arch);
    // The plain SOFTWARE path gives the Wow6432Node copy when one holds the value, and falls back
    // to the plain key otherwise. An explicit Wow6432Node path reads directly, and System keys are
    // never redirected.
    ExpectLookups(text, {
                            {"HKLM\\SOFTWARE\\Game\\folder", "C:\\Wow"},
                            {"HKLM\\SOFTWARE\\Game\\onlyplain", "P"},
                            // The first key holding the value decides, whatever its type.
                            {"HKLM\\SOFTWARE\\Game\\kind", "1"},
                            {"HKLM\\SOFTWARE\\WowOnly\\folder", "C:\\WowOnly"},
                            {"HKLM\\SOFTWARE\\Wow6432Node\\Game\\folder", "C:\\Wow"},
                            {"HKLM\\System\\Game\\folder", "C:\\System"},
                            {"HKLM\\SOFTWARE\\Game\\missing", nullptr, "not found"},
                            {"HKLM\\SOFTWARE\\Nothing\\folder", nullptr, "key not found"},
                        });
  }
}

// Hand-edited files: an editor's byte-order mark, no line break after the last line.
TEST(WineRegistry, ReadsAFileWithAByteOrderMarkOrNoFinalLineBreak) {
  const std::string views = Fixture("views.reg");
  // Dropping the last character removes only a line feed because of this check; without it, `bare`
  // could cut into the last value.
  ASSERT_EQ(views.back(), '\n');
  const std::string bare = views.substr(0, views.size() - 1);
  // The last variant keeps the final '\r' of the CrLf text after its '\n' is cut, so the last line
  // ends in a lone carriage return.
  for (const std::string& text : {"\xEF\xBB\xBF" + views, bare, "\xEF\xBB\xBF" + WithCrLf(bare),
                                  WithCrLf(views).substr(0, WithCrLf(views).size() - 1)}) {
    ExpectLookups(text, {
                            {"HKLM\\SOFTWARE\\Game\\folder", "C:\\Wow"},
                            {"HKLM\\System\\Game\\folder", "C:\\System"},  // the last line
                        });
  }
  // Only at the very start, and only UTF-8's.
  EXPECT_THAT(
      FailureOf("\xEF\xBB\xBF\xEF\xBB\xBF" + views, "HKLM\\SOFTWARE\\Game\\folder").value_or(""),
      HasSubstr("not a Wine registry file"));
  // A byte-order mark other than UTF-8's, like a doubled one, makes the header unrecognisable.
  EXPECT_THAT(FailureOf("\xFF\xFE" + views, "HKLM\\SOFTWARE\\Game\\folder").value_or(""),
              HasSubstr("not a Wine registry file"));
}

// Any root key but HKEY_LOCAL_MACHINE is refused with a message naming it, and a name without a
// backslash, or an empty one, is refused as an invalid value name.
TEST(WineRegistry, RefusesOtherRootKeysAndBareNames) {
  const std::string text = Fixture("views.reg");
  ExpectLookups(text,
                {
                    {"HKCU\\Software\\Game\\folder", nullptr, "HKEY_LOCAL_MACHINE"},
                    {"HKEY_CURRENT_USER\\Software\\Game\\folder", nullptr, "not HKEY_CURRENT_USER"},
                    {"folder", nullptr, "Invalid registry value name"},
                    {"", nullptr, "Invalid registry value name"},
                });
}

TEST(WineRegistry, FailsOnFilesItCannotRead) {
  const std::string game = "HKLM\\SOFTWARE\\Game\\folder";
  const std::string views = Fixture("views.reg");
  struct Case {
    const char* what;
    std::string text;
    const char* failure;
  } cases[] = {
      {"empty", "", "not a Wine registry file"},
      {"other header", Replace(views, "Version 2", "Version 1"), "not a Wine registry file"},
      {"key without ]", Replace(views, "[System\\\\Game]", "[System\\\\Game"), "line 19"},
      {"key ending in \\]", Replace(views, "[System\\\\Game]", "[System\\\\Game\\]"), "malformed"},
      {"stray line", Replace(views, "[System", "junk\n[System"), "line 19 is malformed"},
      {"no =", Replace(views, "\"folder\"=\"C:\\\\Wow\"", "\"folder\" \"C:\\\\Wow\""),
       "line 13 is malformed"},
      {"unknown type", Replace(views, "\"folder\"=\"C:\\\\Wow\"", "\"folder\"=sz:\"C:\\\\Wow\""),
       "unknown type"},
      {"open string", Replace(views, "\"folder\"=\"C:\\\\Wow\"", "\"folder\"=\"C:\\\\Wow"),
       "closing quote"},
      {"open name", Replace(views, "\"folder\"=\"C:\\\\Wow\"", "\"folder=\"C:\\\\Wow"),
       "malformed"},
      {"escape at line end", Replace(views, "\"folder\"=\"C:\\\\Wow\"", "\"folder\"=\"C:\\"),
       "closing quote"},
      {"hex( without number", Replace(views, "\"kind\"=dword:00000001", "\"kind\"=hex(:01"),
       "hex("},
      {"cut in a value", views.substr(0, views.find("C:\\\\Wow") + 4), "closing quote"},
      {"cut in a continuation", views + "[Other]\n\"h\"=hex:01,\\\n", "truncated"},
      {"nine-digit dword", Replace(views, "dword:00000001", "dword:000000001"), "dword"},
      {"dword without digits", Replace(views, "dword:00000001", "dword:"), "dword"},
      {"dword with junk", Replace(views, "dword:00000001", "dword:1g"), "dword"},
  };
  // value_or("(read)") makes a successful read fail against every expected substring and shows
  // that it read.
  for (const Case& c : cases) {
    EXPECT_THAT(FailureOf(c.text, game).value_or("(read)"), HasSubstr(c.failure)) << c.what;
  }
}

TEST(WineRegistry, SkipsValueLinesOfOtherKeysUnread) {
  // Like Wine, which skips what it cannot load; the lookup only vouches for its key.
  const std::string text =
      Replace(Fixture("views.reg"), "\"folder\"=\"C:\\\\System\"", "\"folder\"=sz:\"C:\\\\System");
  // System's folder line now has an unknown type and an open quote, yet Game's value reads. Value
  // lines under keys that are not looked up are never parsed.
  EXPECT_EQ(Read(text, "HKLM\\SOFTWARE\\Game\\folder"), "C:\\Wow");
}

TEST(WineRegistry, ATruncatedFileNeverGivesWrongText) {
  // Cut anywhere: the file either still holds the whole value or the read fails. A
  // last line without its line break counts, so a cut right after the closing quote
  // already reads.
  const std::string text = Fixture("wine8_excerpt.reg");
  const std::string name =
      "HKLM\\SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament\\folder";
  const std::string valueLine = "\"folder\"=\"C:\\\\UnrealTournament\"";
  ASSERT_NE(text.find(valueLine), std::string::npos);
  // Index just past the closing quote of the value line, the shortest cut that holds the whole
  // value.
  const std::size_t valueEnd = text.find(valueLine) + valueLine.size();
  int reads = 0;
  // Parses every prefix of the fixture, from the empty text at cut 0 to one byte short of the
  // whole, so the cost grows with the square of the fixture's size.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    const auto failure = FailureOf(text.substr(0, cut), name);
    if (cut < valueEnd) {
      EXPECT_TRUE(failure.has_value()) << "cut at " << cut;
      continue;
    }
    // Later on a cut line may fail (a key without its "]"), but never gives other text;
    // a cut at a line end always reads, unless a value continues there.
    const bool atLineEnd = text[cut - 1] == '\n' && text[cut - 2] != '\\';
    if (failure) {
      EXPECT_FALSE(atLineEnd) << "cut at " << cut << ": " << *failure;
    } else {
      EXPECT_EQ(Read(text.substr(0, cut), name), "C:\\UnrealTournament") << cut;
      ++reads;
    }
  }
  // Over a hundred good reads shows that the fixture goes on well past the value and that the loop
  // checked readings, not just failures.
  EXPECT_GT(reads, 100);
}

TEST(WineRegistry, ReadsAFileByPath) {
  // The constructor stands outside the try, so a missing file must not fail until RegRead opens
  // it.
  WineRegistry missing(std::string(CORVANE_FIXTURES) + "/no-such-system.reg");
  try {
    missing.RegRead("HKLM\\SOFTWARE\\Game\\folder");
    ADD_FAILURE() << "read a missing file";
  } catch (const Failure& failure) {
    EXPECT_THAT(failure.description(), HasSubstr("Cannot open"));
    EXPECT_THAT(failure.description(), HasSubstr("no-such-system.reg"));
  }
  WineRegistry views(std::string(CORVANE_FIXTURES) + "/views.reg");
  EXPECT_EQ(views.RegRead("HKLM\\SOFTWARE\\Game\\folder"), "C:\\Wow");
}

TEST(WineRegistry, GivesTheDriveTypeWords) {
  std::istringstream excerpt(Fixture("wine8_excerpt.reg"));
  EXPECT_EQ(WineRegistry::ReadDriveTypeWords(excerpt, "system.reg"),
            (std::map<char, std::string>{{'e', "network"}, {'f', "ramdisk"}, {'g', "floppy"}}));

  // Only "D:" survives, lower-cased in letter and word. The dword value, "ff:", the letter without
  // a colon and the value in the subkey "More" are all skipped.
  std::istringstream odd(
      "WINE REGISTRY Version 2\n"
      "[Software\\\\Wine\\\\Drives]\n"
      "\"D:\"=\"CDROM\"\n"
      "\"e:\"=dword:00000003\n"
      "\"ff:\"=\"hd\"\n"
      "\"h\"=\"hd\"\n"
      "[Software\\\\Wine\\\\Drives\\\\More]\n"
      "\"i:\"=\"hd\"\n");
  EXPECT_EQ(WineRegistry::ReadDriveTypeWords(odd, "system.reg"),
            (std::map<char, std::string>{{'d', "cdrom"}}));

  WineRegistry file(std::string(CORVANE_FIXTURES) + "/wine8_excerpt.reg");
  // The file form reads the same fixture as the stream above and gives the same three drives.
  EXPECT_EQ(file.DriveTypeWords().size(), 3u);
}

// The first look finds a word in any case, also across the reader's 64 KiB chunks.
TEST(WineRegistryFile, MentionsAWordAnywhereInAnyCase) {
  testing::TempFolder t;
  const std::string head = "WINE REGISTRY Version 2\n";
  // The word starts in the first chunk, straddles the chunk border (65531 to 65547), and starts
  // exactly at the second chunk. Every position lies past the 24-byte header, which stays whole.
  for (const std::size_t at : {std::size_t{30}, std::size_t{65536 - 5}, std::size_t{65536}}) {
    SCOPED_TRACE(at);
    std::string text = head + std::string(200000, 'x');
    text.replace(at, 17, "unrealTOURNAMENT]");
    t.Write("system.reg", text);
    const WineRegistry registry(t / "system.reg");
    EXPECT_TRUE(registry.Mentions("UnrealTournament]"));
    // Only the word with "]" was written, so a search that differs in its last character finds
    // nothing.
    EXPECT_FALSE(registry.Mentions("UnrealTournament\\"));
  }
  t.Write("empty.reg", "");
  EXPECT_FALSE(WineRegistry(t / "empty.reg").Mentions("UnrealTournament]"));
  // An empty file mentions nothing, while a missing one throws instead of answering false.
  EXPECT_THROW(WineRegistry(t / "missing.reg").Mentions("x]"), Failure);
}

}  // namespace
}  // namespace corvane::platform
