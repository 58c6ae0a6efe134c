// SPDX-License-Identifier: MIT
#include "platform/posix/wine_registry_scan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "controls/failure.h"
#include "paths/ascii.h"
#include "platform/posix/wine_escapes.h"
#include "platform/posix/wine_registry.h"

namespace corvane::platform::wine {

using paths::EqualsNoCase;

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view s, std::size_t pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
  return pos;
}

char LastNonBlank(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return end == 0 ? '\0' : s[end - 1];
}

// Lines of a system.reg, numbered for failures. Wine ends every line with a line
// break, but an editor may leave the last one without it, and may put a UTF-8
// byte-order mark before the first. Lines and the whole text are bounded, so a
// damaged file (one endless line, a device that never ends) fails instead of
// filling the memory.
class LineReader {
 public:
  LineReader(std::istream& in, const std::string& source) : in_(in), source_(source) {}

  bool Next() {
    line_.clear();
    bool any = false;
    for (;;) {
      if (pos_ == end_ && !Fill()) {
        if (!any) return false;
        break;
      }
      any = true;
      const char* start = buffer_.data() + pos_;
      const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
      const std::size_t length =
          lineFeed ? static_cast<std::size_t>(lineFeed - start) : end_ - pos_;
      if (line_.size() + length > WineRegistry::kMaxLineBytes) {
        throw Failure(source_ + " line " + std::to_string(number_ + 1) + " is longer than " +
                      std::to_string(WineRegistry::kMaxLineBytes / (1024 * 1024)) +
                      " MiB: not a Wine registry file");
      }
      line_.append(start, length);
      pos_ += length;
      if (lineFeed) {
        ++pos_;
        break;
      }
    }
    ++number_;
    if (number_ == 1 && line_.starts_with(kUtf8Bom)) line_.erase(0, kUtf8Bom.size());
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
  }

  std::string_view line() const { return line_; }

  [[noreturn]] void Malformed(const std::string& what) const {
    throw Failure(source_ + " line " + std::to_string(number_) + " is malformed: " + what);
  }

  [[noreturn]] void EndsInsideValue() const {
    throw Failure(source_ + " is truncated: it ends inside the value continued on line " +
                  std::to_string(number_));
  }

 private:
  bool Fill() {
    const std::streamsize got =
        in_.rdbuf()
            ? in_.rdbuf()->sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()))
            : 0;
    pos_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    total_ += end_;
    if (total_ > WineRegistry::kMaxFileBytes) TooLarge(source_);
    return end_ > 0;
  }

  std::istream& in_;
  const std::string& source_;
  std::array<char, 64 * 1024> buffer_{};
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t total_ = 0;
  std::string line_;
  std::size_t number_ = 0;
};

// The other data tags Wine writes; only the first three hold text.
struct DataTag {
  std::string_view tag;
  bool isText;
};
constexpr DataTag kDataTags[] = {
    {"\"", true},         {"str:\"", true}, {"str(2):\"", true},
    {"str(7):\"", false}, {"hex:", false},  {"hex(", false},
};

Value ParseValue(std::string_view line, std::size_t pos, const LineReader& reader) {
  Value value;
  if (line[pos] == '@') {
    ++pos;
  } else {
    const auto next = DecodeEscaped(line, pos + 1, '"', value.name);
    if (!next) reader.Malformed("a value name without its closing quote");
    pos = *next;
  }
  pos = SkipBlanks(line, pos);
  if (pos == line.size() || line[pos] != '=') reader.Malformed("a value without \"=\"");
  const std::string_view data = line.substr(SkipBlanks(line, pos + 1));

  constexpr std::string_view kDword = "dword:";
  if (data.starts_with(kDword)) {
    // A number reads as its decimal text, as a signed 32-bit integer: the shell's
    // RegRead gives a DWORD as a Long, so ffffffff reads as -1.
    std::size_t end = kDword.size();
    std::uint32_t number = 0;
    while (end < data.size() && HexDigit(data[end]) >= 0 && end - kDword.size() < 8) {
      number = number * 16 + static_cast<std::uint32_t>(HexDigit(data[end++]));
    }
    if (end == kDword.size() || SkipBlanks(data, end) != data.size()) {
      reader.Malformed("a \"dword:\" value that is not 1 to 8 hex digits");
    }
    value.isText = true;
    value.isNumber = true;
    value.text = std::to_string(static_cast<std::int32_t>(number));
    return value;
  }
  for (const DataTag& tag : kDataTags) {
    if (!data.starts_with(tag.tag)) continue;
    if (tag.isText) {
      const std::size_t start = line.size() - data.size() + tag.tag.size();
      if (!DecodeEscaped(line, start, '"', value.text)) {
        reader.Malformed("a string without its closing quote");
      }
      // A string ends at its first NUL, as any reader of the registry sees it.
      if (const auto nul = value.text.find('\0'); nul != std::string::npos) value.text.resize(nul);
      value.isText = true;
      return value;
    }
    const std::size_t colon = data.find(':');
    if (tag.tag == "hex(") {
      std::size_t digits = tag.tag.size();
      while (digits < data.size() && HexDigit(data[digits]) >= 0) ++digits;
      if (digits == tag.tag.size() || data.substr(digits, 2) != "):") {
        reader.Malformed("a \"hex(\" type without its number");
      }
    }
    value.type = std::string(data.substr(0, colon));
    return value;
  }
  reader.Malformed("a value of unknown type");
}

}  // namespace

ScanResult Scan(std::istream& in, const std::string& source, const std::vector<std::string>& keys,
                const std::function<void(std::size_t, Value)>& found) {
  LineReader reader(in, source);
  if (!reader.Next() || reader.line() != kHeader) {
    throw Failure(source + " is not a Wine registry file");
  }
  ScanResult result;
  result.keySeen.assign(keys.size(), false);
  constexpr std::size_t kOtherKey = static_cast<std::size_t>(-1);
  std::size_t current = kOtherKey;  // index in `keys` of the key being read
  std::string key;                  // one buffer for every key line
  while (reader.Next()) {
    const std::string_view line = reader.line();
    const std::size_t pos = SkipBlanks(line, 0);
    if (pos == line.size()) continue;
    switch (line[pos]) {
      case ';':  // a comment
      case '#':  // options such as #arch and #time change nothing a lookup reads
        break;
      case '[': {
        if (!DecodeEscaped(line, pos + 1, ']', key)) {
          reader.Malformed("a key without its closing \"]\"");
        }
        current = kOtherKey;
        for (std::size_t i = 0; i < keys.size(); ++i) {
          if (EqualsNoCase(key, keys[i])) {
            current = i;
            result.keySeen[i] = true;
            break;
          }
        }
        break;
      }
      case '@':
      case '"': {
        bool continued = LastNonBlank(line) == '\\';
        if (current != kOtherKey) found(current, ParseValue(line, pos, reader));
        while (continued) {
          if (!reader.Next()) reader.EndsInsideValue();
          continued = LastNonBlank(reader.line()) == '\\';
        }
        break;
      }
      default:
        reader.Malformed("neither a key, a value, an option nor a comment");
    }
  }
  return result;
}

[[noreturn]] void TooLarge(const std::string& source) {
  throw Failure(source + " is larger than " +
                std::to_string(WineRegistry::kMaxFileBytes / (1024 * 1024)) +
                " MiB: not a Wine registry file");
}

}  // namespace corvane::platform::wine
