// SPDX-License-Identifier: MIT
#include "output/list_form.h"

#include <charconv>
#include <string>

#include "controls/failure.h"

namespace corvane {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded, so the prefix must already be lower case: "MAPS[" and "Maps[" both
// match "maps[".
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// A name as it would appear in a message: line breaks and NUL shown, not performed.
std::string Visible(std::string_view name) {
  std::string shown;
  for (char ch : name) {
    if (ch == '\r') {
      shown += "\\r";
    } else if (ch == '\n') {
      shown += "\\n";
    } else if (ch == '\0') {
      shown += "\\0";
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace

ListFormer::ListFormer(ListForm form, int firstNumber) : form_(form), number_(firstNumber) {}

void ListFormer::Check(std::string_view name) const {
  // The NUL form takes line breaks as they stand; only a NUL byte would split its entry.
  if (form_ == ListForm::Nul) {
    if (name.find('\0') != std::string_view::npos) {
      throw Failure("the name \"" + Visible(name) + "\" holds a NUL byte");
    }
    return;
  }
  // Every other form ends each entry with a line break, so a CR or LF inside the name would start
  // a new entry.
  if (name.find_first_of("\r\n") != std::string_view::npos) {
    throw Failure("the name \"" + Visible(name) + "\" holds a line break");
  }
}

void ListFormer::Write(ListFile& file, std::string_view name) {
  switch (form_) {
    case ListForm::CrLf:
      file.WriteLine(name);
      return;
    case ListForm::Lf:
      file.Write(name);
      file.Write("\n");
      return;
    case ListForm::Nul:
      file.Write(name);
      // The length is given explicitly, because a plain "\0" literal would make an empty view and
      // write nothing.
      file.Write(std::string_view("\0", 1));
      return;
    case ListForm::Maps:
      // Numbers rise from the first number given: starting at 3, "a" then "b" give Maps[3]=a and
      // Maps[4]=b, and nextNumber is then 5.
      file.Write("Maps[" + std::to_string(number_++) + "]=");
      file.WriteLine(name);
      return;
    case ListForm::ServerPackages: {
      const std::string_view package = PackageName(name);
      std::string folded(package);
      for (char& c : folded) c = Lower(c);
      // Folding makes "Foo.u" and "foo.int" both "foo", so the second writes nothing; the line
      // keeps the first name's case.
      if (!packages_.insert(std::move(folded)).second) return;
      file.Write("ServerPackages=");
      file.WriteLine(package);
      return;
    }
  }
}

std::string_view ListFormer::Completion(ListFile::LastByte last) const {
  using LastByte = ListFile::LastByte;
  switch (form_) {
    case ListForm::Nul:
      // An empty file, or one whose last byte already ends an entry, needs nothing added.
      if (last == LastByte::None || last == LastByte::Nul) return {};
      return std::string_view("\0", 1);
    case ListForm::Lf:
      if (last == LastByte::None || last == LastByte::LineFeed) return {};
      return "\n";
    case ListForm::CrLf:
    case ListForm::Maps:
    case ListForm::ServerPackages:
      break;
  }
  // A last line without its line break would swallow the first new name, and a lone
  // CR only lacks its LF.
  switch (last) {
    case LastByte::CarriageReturn:
      return "\n";
    case LastByte::Other:
    case LastByte::Nul:
      return "\r\n";
    case LastByte::None:
    case LastByte::LineFeed:
      break;
  }
  return {};
}

void MapNumbering::Feed(std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    // With no pending piece the line is read in place, without a copy; otherwise it is completed
    // from the earlier pieces first.
    if (partial_.empty()) {
      Line(text.substr(0, end));
    } else {
      partial_.append(text.substr(0, end));
      Line(partial_);
      partial_.clear();
    }
    text.remove_prefix(end + 1);
  }
  // Only the start of a line decides: a long line need not be kept whole.
  if (partial_.size() < 64) partial_.append(text.substr(0, 64 - partial_.size()));
}

int MapNumbering::next() const {
  // A copy, so that an unterminated last line counts here without being consumed; a later Feed may
  // still extend it.
  MapNumbering rest = *this;
  if (!rest.partial_.empty()) rest.Line(rest.partial_);
  if (!rest.highest_) return 0;
  return static_cast<int>(*rest.highest_ + 1);
}

void MapNumbering::Line(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.starts_with("[")) {
    highest_.reset();  // a new section: its own numbering
    return;
  }
  if (!StartsWithFolded(line, "maps[")) return;
  line.remove_prefix(5);
  long long number = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
  // Negative numbers, numbers too large for long long and numbers past a billion are skipped, so
  // one more still fits in an int. "Maps[7]=" gives a highest of 7 and a next of 8.
  if (error != std::errc() || number < 0 || number > 1'000'000'000) return;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  // "Maps[3x]=" fails here, and is not a key.
  if (!line.starts_with("]")) return;
  line.remove_prefix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with("=")) return;
  if (!highest_ || number > *highest_) highest_ = number;
}

std::string_view PackageName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A name with no dot, or one whose only dot is its first character (".u"), is kept whole.
  if (dot == std::string_view::npos || dot == 0) return fileName;
  return fileName.substr(0, dot);
}

}  // namespace corvane
