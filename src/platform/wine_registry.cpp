// SPDX-License-Identifier: MIT
#include "platform/wine_registry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "controls/failure.h"
#include "platform/ascii.h"

namespace corvane::platform {
namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr std::string_view kDrivesKey = "Software\\Wine\\Drives";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

[[noreturn]] void TooLarge(const std::string& source) {
  throw Failure(source + " is larger than " +
                std::to_string(WineRegistry::kMaxFileBytes / (1024 * 1024)) +
                " MiB: not a Wine registry file");
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// The one-letter escapes and the control characters they stand for.
constexpr std::string_view kLetterEscapes = "abefnrtv";
constexpr char16_t kLetterUnits[] = {0x07, 0x08, 0x1B, 0x0C, 0x0A, 0x0D, 0x09, 0x0B};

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

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Plain bytes in the file are UTF-8 (Wine escapes everything else, but people edit
// these files by hand); a byte that starts no valid sequence reads as U+FFFD.
char32_t NextUtf8(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || s.size() - pos < length) {
    ++pos;
    return 0xFFFD;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += length;
  return cp;
}

// Registry text is UTF-16: escapes give code units, and a character beyond U+FFFF
// arrives as two escapes (a surrogate pair). This joins the units into UTF-8; a
// surrogate without its partner becomes U+FFFD.
class Utf16ToUtf8 {
 public:
  explicit Utf16ToUtf8(std::string& out) : out_(out) {}

  void Unit(char16_t unit) {
    if (unit >= 0xDC00 && unit <= 0xDFFF && high_) {
      AppendUtf8(out_, 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    Flush();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_ = unit;
    } else {
      AppendUtf8(out_, (unit >= 0xDC00 && unit <= 0xDFFF) ? 0xFFFD : unit);
    }
  }

  void CodePoint(char32_t cp) {
    Flush();
    AppendUtf8(out_, cp);
  }

  void Ascii(std::string_view run) {
    Flush();
    out_.append(run);
  }

  void Flush() {
    if (high_) AppendUtf8(out_, 0xFFFD);
    high_ = 0;
  }

 private:
  std::string& out_;
  char16_t high_ = 0;
};

// Decodes escaped text from `pos` up to the first unescaped `end` into `out`. Gives
// the position after `end`, or nullopt when the line ends first.
std::optional<std::size_t> DecodeEscaped(std::string_view line, std::size_t pos, char end,
                                         std::string& out) {
  out.clear();
  Utf16ToUtf8 text(out);
  while (pos < line.size()) {
    char c = line[pos];
    if (c == end) {
      text.Flush();
      return pos + 1;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      text.CodePoint(NextUtf8(line, pos));
      continue;
    }
    if (c != '\\') {
      std::size_t run = pos + 1;
      while (run < line.size() && line[run] != end && line[run] != '\\' &&
             static_cast<unsigned char>(line[run]) < 0x80) {
        ++run;
      }
      text.Ascii(line.substr(pos, run - pos));
      pos = run;
      continue;
    }
    if (++pos == line.size()) return std::nullopt;
    c = line[pos];
    if (const auto letter = kLetterEscapes.find(c); letter != std::string_view::npos) {
      text.Unit(kLetterUnits[letter]);
      ++pos;
    } else if (c == 'x') {
      ++pos;
      if (pos == line.size() || HexDigit(line[pos]) < 0) {
        text.Unit(u'x');  // no digits: the letter itself, as Wine reads it
        continue;
      }
      char16_t unit = 0;
      for (int i = 0; i < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++i, ++pos) {
        unit = static_cast<char16_t>(unit * 16 + HexDigit(line[pos]));
      }
      text.Unit(unit);
    } else if (IsOctal(c)) {
      char16_t unit = 0;
      for (int i = 0; i < 3 && pos < line.size() && IsOctal(line[pos]); ++i, ++pos) {
        unit = static_cast<char16_t>(unit * 8 + (line[pos] - '0'));
      }
      text.Unit(unit);
    } else {
      text.CodePoint(NextUtf8(line, pos));  // any other character stands for itself
    }
  }
  return std::nullopt;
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

struct Value {
  std::string name;  // "" for the default value
  bool isText = false;
  bool isNumber = false;  // a dword, whose text is its decimal form
  std::string text;       // when isText
  std::string type;       // the data's tag as written, for failures: "hex", "hex(7)", ...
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

struct ScanResult {
  std::vector<bool> keySeen;
};

// One pass over system.reg text: calls `found` with every value of the keys named in
// `keys` (compared without regard to case), giving the key's index. Value lines of
// other keys are looked at only as far as their continuation lines.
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

// A value's full name taken apart: "HKLM\SOFTWARE\A\B\value".
struct ValueName {
  std::string key;                    // "SOFTWARE\A\B"
  std::optional<std::string> wowKey;  // "Software\Wow6432Node\A\B"
  std::string value;                  // "value"; "" for the default value
};

ValueName ParseName(const std::string& name) {
  const std::size_t slash = name.find('\\');
  const std::string_view root = std::string_view(name).substr(0, slash);
  if (slash == std::string::npos) throw Failure("Invalid registry value name: " + name);
  if (!EqualsNoCase(root, "HKLM") && !EqualsNoCase(root, "HKEY_LOCAL_MACHINE")) {
    throw Failure("Only HKEY_LOCAL_MACHINE can be read, not " + std::string(root) + ": " + name);
  }
  const std::string path = name.substr(slash + 1);
  const std::size_t last = path.rfind('\\');
  ValueName result;
  if (last != std::string::npos) {
    result.key = path.substr(0, last);
    result.value = path.substr(last + 1);
  } else {
    result.value = path;
  }
  // A 64-bit prefix keeps what 32-bit programs write under Software beneath
  // Software\Wow6432Node, and the game's installer is a 32-bit program.
  constexpr std::string_view kSoftware = "Software";
  constexpr std::string_view kWow = "\\Wow6432Node";
  const std::string_view key = result.key;
  if (StartsWithNoCase(key, kSoftware)) {
    const std::string_view rest = key.substr(kSoftware.size());
    const bool underWow =
        StartsWithNoCase(rest, kWow) && (rest.size() == kWow.size() || rest[kWow.size()] == '\\');
    if ((rest.empty() || rest[0] == '\\') && !underWow) {
      result.wowKey = std::string(kSoftware) + std::string(kWow) + std::string(rest);
    }
  }
  return result;
}

// The value's text, or nullopt with `miss` saying why (no key, no value, not text).
// Throws Failure only when the text cannot be read.
std::optional<std::string> FindValue(std::istream& in, const ValueName& wanted,
                                     const std::string& name, const std::string& source,
                                     std::string& miss) {
  std::vector<std::string> keys{wanted.key};
  if (wanted.wowKey) keys.push_back(*wanted.wowKey);
  std::vector<std::optional<Value>> values(keys.size());
  const ScanResult scan = Scan(in, source, keys, [&](std::size_t key, Value value) {
    if (EqualsNoCase(value.name, wanted.value)) values[key] = std::move(value);
  });

  // Wow6432Node first, whatever the file's #arch line says: a file written by hand or
  // by an older Wine may lack the line and still hold a 32-bit installer's keys there.
  std::vector<std::size_t> order{0};
  if (wanted.wowKey) order = {1, 0};
  for (const std::size_t key : order) {
    if (!values[key]) continue;
    if (!values[key]->isText) {
      miss = "Registry value " + name + " is neither a string nor a number (" + values[key]->type +
             " data) in " + source;
      return std::nullopt;
    }
    return std::move(values[key]->text);
  }
  for (const std::size_t key : order) {
    if (scan.keySeen[key]) {
      miss = "Registry value " + name + " not found in " + source;
      return std::nullopt;
    }
  }
  miss = "Registry key not found for " + name + " in " + source;
  return std::nullopt;
}

std::string ReadValue(std::istream& in, const ValueName& wanted, const std::string& name,
                      const std::string& source) {
  std::string miss;
  if (auto text = FindValue(in, wanted, name, source, miss)) return std::move(*text);
  throw Failure(miss);
}

#ifdef _WIN32
// Windows keeps its registry elsewhere; this serves tests of the reader alone.
class RegistryFile {
 public:
  explicit RegistryFile(const std::string& path) : in_(path, std::ios::binary) {
    std::error_code error;
    if (!in_) throw Failure("Cannot open " + path + ": " + std::strerror(errno));
    if (!std::filesystem::is_regular_file(path, error)) {
      throw Failure(path + " is not a regular file: not a Wine registry file");
    }
  }
  std::istream& stream() { return in_; }

 private:
  std::ifstream in_;
};
#else
// The bytes of an open file, as the line reader asks for them; a read error is a
// failure that names the file.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer(int fd, const std::string& path) : fd_(fd), path_(path) {}

 protected:
  std::streamsize xsgetn(char* out, std::streamsize count) override {
    for (;;) {
      const ssize_t got = ::read(fd_, out, static_cast<std::size_t>(count));
      if (got >= 0) return got;
      if (errno != EINTR) throw Failure("Cannot read " + path_ + ": " + std::strerror(errno));
    }
  }

 private:
  int fd_;
  const std::string& path_;
};

// system.reg opened for reading when it is a regular file of a bounded size. Opened
// without blocking, so that a FIFO in its place cannot hang the program, and checked
// on what was opened, not on the name.
class RegistryFile {
 public:
  explicit RegistryFile(const std::string& path)
      : path_(path),
        fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)),
        buffer_(fd_, path_),
        in_(&buffer_) {
    if (fd_ < 0) throw Failure("Cannot open " + path + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
      const int error = errno;
      ::close(fd_);
      throw Failure("Cannot read " + path + ": " + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
      ::close(fd_);
      throw Failure(path + " is not a regular file: not a Wine registry file");
    }
    if (static_cast<std::uint64_t>(status.st_size) > WineRegistry::kMaxFileBytes) {
      ::close(fd_);
      TooLarge(path);
    }
  }
  ~RegistryFile() { ::close(fd_); }
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  std::istream& stream() { return in_; }

 private:
  std::string path_;
  int fd_;
  DescriptorBuffer buffer_;
  std::istream in_;
};
#endif

}  // namespace

std::string WineRegistry::RegRead(const std::string& name) {
  const ValueName wanted = ParseName(name);
  RegistryFile file(path_);
  return ReadValue(file.stream(), wanted, name, path_);
}

std::optional<std::string> WineRegistry::Find(const std::string& name) const {
  const ValueName wanted = ParseName(name);
  RegistryFile file(path_);
  std::string miss;
  return FindValue(file.stream(), wanted, name, path_, miss);
}

bool WineRegistry::Mentions(std::string_view word) const {
  // The last character, having no case, is looked for with memchr: the text's keys
  // are otherwise many times longer than the search.
  if (word.empty() || IsAsciiLetter(word.back())) {
    throw std::logic_error("Mentions needs a word ending in a character without case");
  }
  RegistryFile file(path_);
  const std::string_view head = word.substr(0, word.size() - 1);
  // Each chunk follows the end of the one before, so that a word across two chunks
  // is found too.
  constexpr std::size_t kChunk = 64 * 1024;
  std::string window(head.size() + kChunk, '\0');
  std::size_t kept = 0;
  std::uint64_t total = 0;
  for (;;) {
    const std::streamsize got =
        file.stream().rdbuf()->sgetn(window.data() + kept, static_cast<std::streamsize>(kChunk));
    if (got <= 0) return false;
    total += static_cast<std::uint64_t>(got);
    if (total > kMaxFileBytes) TooLarge(path_);
    const char* const begin = window.data();
    const char* const end = begin + kept + static_cast<std::size_t>(got);
    for (const char* at = begin + head.size(); at < end; ++at) {
      at = static_cast<const char*>(
          std::memchr(at, word.back(), static_cast<std::size_t>(end - at)));
      if (!at) break;
      if (EqualsNoCase(std::string_view(at - head.size(), head.size()), head)) return true;
    }
    kept = std::min(head.size(), static_cast<std::size_t>(end - begin));
    std::memmove(window.data(), end - kept, kept);
  }
}

std::map<char, std::string> WineRegistry::DriveTypeWords() const {
  RegistryFile file(path_);
  return ReadDriveTypeWords(file.stream(), path_);
}

std::string WineRegistry::Read(std::istream& in, const std::string& name,
                               const std::string& source) {
  return ReadValue(in, ParseName(name), name, source);
}

std::map<char, std::string> WineRegistry::ReadDriveTypeWords(std::istream& in,
                                                             const std::string& source) {
  std::map<char, std::string> words;
  Scan(in, source, {std::string(kDrivesKey)}, [&](std::size_t, Value value) {
    // Wine reads a drive's type only from a string.
    if (!value.isText || value.isNumber || value.name.size() != 2 ||
        !IsAsciiLetter(value.name[0]) || value.name[1] != ':') {
      return;
    }
    for (char& c : value.text) c = LowerAscii(c);
    words[LowerAscii(value.name[0])] = std::move(value.text);
  });
  return words;
}

}  // namespace corvane::platform
