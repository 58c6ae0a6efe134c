// SPDX-License-Identifier: MIT
#include "platform/posix/wine_escapes.h"

namespace corvane::platform::wine {
namespace {

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// The one-letter escapes and the control characters they stand for.
constexpr std::string_view kLetterEscapes = "abefnrtv";
constexpr char16_t kLetterUnits[] = {0x07, 0x08, 0x1B, 0x0C, 0x0A, 0x0D, 0x09, 0x0B};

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

}  // namespace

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

}  // namespace corvane::platform::wine
