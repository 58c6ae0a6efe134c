// SPDX-License-Identifier: MIT
// The help window shows help.txt byte for byte, so its layout is part of what users see: CR LF
// breaks, lines short enough for the text box, tab-aligned numbered items and fixed headings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

// Upper bound in bytes for each line that LinesFitTheTextBoxWidth checks. A tab counts as one
// byte.
constexpr std::size_t kMaxLineLength = 131;

// Reads in binary mode so CR LF pairs reach the tests untranslated. A file that cannot be opened
// yields an empty string, which SetUp reports.
std::string ReadHelpText() {
  std::ifstream in(std::string(CORVANE_RESOURCES) + "/help.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at CR LF only, so a stray CR or LF stays inside a line where the format tests see it.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each CR LF ends a line and start moves past its two bytes. For example, "x\r\n\r\ny" gives
  // "x", "" and "y".
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Text after the last CR LF becomes a line only if there is some, so a closing CR LF adds no
  // empty line. The file ending itself is checked on text_.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The whole line must be digits, a full stop, a tab and then anything. "12.\tText" matches, but
// "1. Text" with a blank does not.
bool IsNumberedItem(const std::string& line) {
  // Static, so the pattern is compiled once for all calls.
  static const std::regex kItem("^[0-9]+\\.\t.*");
  return std::regex_match(line, kItem);
}

// Every test reads help.txt afresh and checks both the raw bytes and the lines split from them.
class HelpTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = ReadHelpText();
    // An assertion in SetUp ends the test before its body runs on no text.
    ASSERT_FALSE(text_.empty()) << "help.txt is missing or empty";
    lines_ = SplitCrLf(text_);
  }

  // Index of the only line equal to `line`; fails the test when it is missing or repeated.
  std::size_t IndexOf(const std::string& line) const {
    const auto first = std::find(lines_.begin(), lines_.end(), line);
    EXPECT_NE(first, lines_.end()) << "no line \"" << line << "\"";
    if (first == lines_.end()) return lines_.size();
    // The second search starts after the first match and reports a repeated line.
    EXPECT_EQ(std::find(std::next(first), lines_.end(), line), lines_.end())
        << "line \"" << line << "\" appears twice";
    return static_cast<std::size_t>(first - lines_.begin());
  }

  // Returns the lines strictly between the two headings. A missing heading makes IndexOf return
  // lines_.size(): a missing start gives nothing, and a missing end lets the section run to the
  // end of the file. Both cases have already failed the test.
  std::vector<std::string> Section(const std::string& heading, const std::string& next) const {
    const std::size_t from = IndexOf(heading);
    const std::size_t to = IndexOf(next);
    if (from >= to || to > lines_.size()) return {};
    return {lines_.begin() + static_cast<std::ptrdiff_t>(from) + 1,
            lines_.begin() + static_cast<std::ptrdiff_t>(to)};
  }

  std::string text_;
  std::vector<std::string> lines_;
};

// A CR must be followed by LF and an LF preceded by CR. The messages give the byte offset of a
// stray one.
TEST_F(HelpTextTest, EveryLineBreakIsCrLfAndTheTextEndsWithOne) {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\r') {
      ASSERT_TRUE(i + 1 < text_.size() && text_[i + 1] == '\n') << "bare CR at byte " << i;
    } else if (text_[i] == '\n') {
      ASSERT_TRUE(i > 0 && text_[i - 1] == '\r') << "bare LF at byte " << i;
    }
  }
  // At least two bytes are needed before the last two can be taken.
  ASSERT_GE(text_.size(), 2u);
  EXPECT_EQ(text_.substr(text_.size() - 2), "\r\n");
  // The text must end in exactly one CR LF, not in a blank line.
  EXPECT_NE(text_.substr(text_.size() - 4), "\r\n\r\n") << "the text ends with a blank line";
}

TEST_F(HelpTextTest, IsPlainAsciiWithTabsAsTheOnlyControlCharacterInLines) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    for (const char c : lines_[i]) {
      // Converting to unsigned char keeps bytes of 0x80 and above from comparing as negative. They
      // fail as non-ASCII.
      const auto byte = static_cast<unsigned char>(c);
      // Splitting removed only CR LF pairs, so a stray CR or LF still inside a line fails here
      // too.
      EXPECT_TRUE(byte == '\t' || (byte >= 0x20 && byte < 0x7F))
          << "line " << i + 1 << " holds byte " << static_cast<int>(byte);
    }
  }
}

TEST_F(HelpTextTest, LinesFitTheTextBoxWidth) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    EXPECT_LE(lines_[i].size(), kMaxLineLength) << "line " << i + 1 << ": " << lines_[i];
  }
}

// A line opening with a number is an item and must use the tab, or the item texts would not
// line up in the help window.
TEST_F(HelpTextTest, NumberedItemsAreNumberFullStopTab) {
  // Any line whose first character is a digit must have the item form. Other lines are not
  // checked.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].empty() && lines_[i][0] >= '0' && lines_[i][0] <= '9') {
      EXPECT_TRUE(IsNumberedItem(lines_[i])) << "line " << i + 1 << ": " << lines_[i];
    }
  }
}

TEST_F(HelpTextTest, OpensWithTheTitleAndABlankLine) {
  ASSERT_GE(lines_.size(), 3u);
  EXPECT_EQ(lines_[0], "Corvane");
  EXPECT_EQ(lines_[1], "");
  EXPECT_EQ(lines_[2], "Overview");
}

// Besides the order, IndexOf makes each heading appear exactly once.
TEST_F(HelpTextTest, HeadingsComeInOrder) {
  const std::vector<std::string> headings = {
      "Corvane", "Overview", "Application buttons and windows", "Typical Scenario", "Credits:"};
  std::size_t previous = 0;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const std::size_t at = IndexOf(headings[i]);
    if (i > 0) {
      EXPECT_GT(at, previous) << "\"" << headings[i] << "\" is out of order";
    }
    previous = at;
  }
}

// The overview must be exactly these two lines, the first ending in a blank, followed only by
// blank lines up to the next heading.
TEST_F(HelpTextTest, OverviewIsTheFixedSentenceBrokenAfterFolder) {
  const std::vector<std::string> overview = Section("Overview", "Application buttons and windows");
  ASSERT_GE(overview.size(), 2u);
  EXPECT_EQ(overview[0],
            "Corvane is a windows application that allows you to create a text file that contains "
            "the names of files in any folder ");
  EXPECT_EQ(overview[1], "under the Unreal Tournament folder.");
  for (std::size_t i = 2; i < overview.size(); ++i) {
    EXPECT_EQ(overview[i], "") << "the overview is one paragraph";
  }
}

TEST_F(HelpTextTest, ButtonsSectionExplainsTheMainWindowParts) {
  std::string section;
  // The lines are joined with line breaks, so one search covers the whole section.
  for (const std::string& line : Section("Application buttons and windows", "Typical Scenario")) {
    section += line + "\n";
  }
  for (const char* part : {"\"Choose Extension\"", "\"Create List\"", "\"Move\"", "\"OK\"",
                           "\"Multi File Selection\"", "drive", "folder"}) {
    EXPECT_NE(section.find(part), std::string::npos) << "does not mention " << part;
  }
}

// Only numbered lines count. They must run from 1 to 8 in order, each number followed by a full
// stop and a tab.
TEST_F(HelpTextTest, ScenarioHasEightStepsInOrder) {
  std::vector<std::string> steps;
  for (const std::string& line : Section("Typical Scenario", "Credits:")) {
    if (IsNumberedItem(line)) steps.push_back(line);
  }
  ASSERT_EQ(steps.size(), 8u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The find always succeeds, because IsNumberedItem matched a tab. The prefix compared includes
    // the tab.
    EXPECT_EQ(steps[i].substr(0, steps[i].find('\t') + 1), std::to_string(i + 1) + ".\t");
  }
  // The steps that name a control must name the one the user presses or ticks.
  EXPECT_NE(steps[2].find("\"Multi File Selection\""), std::string::npos) << steps[2];
  EXPECT_NE(steps[4].find("\">\""), std::string::npos) << steps[4];
  EXPECT_NE(steps[6].find("\"<\""), std::string::npos) << steps[6];
  EXPECT_NE(steps[7].find("\"Create List\""), std::string::npos) << steps[7];
  EXPECT_NE(steps[7].find("Save As"), std::string::npos) << steps[7];
}

TEST_F(HelpTextTest, CreditsNameTheMakersThenThreeBetaTesters) {
  const std::size_t at = IndexOf("Credits:");
  // Credits must close the file. The heading, three makers, a blank, the thanks and three testers
  // make nine lines from the heading on.
  ASSERT_EQ(lines_.size(), at + 9) << "credits: three makers, a blank, the thanks, three testers";
  const std::vector<std::string> roles = {"Created by: ", "Textured by: ", "Help created by: "};
  for (std::size_t i = 0; i < roles.size(); ++i) {
    const std::string& line = lines_[at + 1 + i];
    // An rfind at position 0 tests for the prefix.
    EXPECT_EQ(line.rfind(roles[i], 0), 0u) << line;
    EXPECT_GT(line.size(), roles[i].size()) << roles[i] << "names nobody";
    // The character right after the role's blank must not be another blank. The std::min keeps the
    // index inside a line that holds only the prefix.
    EXPECT_NE(line[std::min(line.size() - 1, roles[i].size())], ' ') << line;
  }
  EXPECT_EQ(lines_[at + 4], "");
  EXPECT_EQ(lines_[at + 5], "Special thanks to our Beta Testers:");
  // Each tester line must be non-empty and carry no blank at either end.
  for (std::size_t i = at + 6; i < lines_.size(); ++i) {
    EXPECT_FALSE(lines_[i].empty()) << "tester line " << i - at - 5 << " is empty";
    EXPECT_NE(lines_[i].front(), ' ') << lines_[i];
    EXPECT_NE(lines_[i].back(), ' ') << lines_[i];
  }
}

}  // namespace
