// SPDX-License-Identifier: MIT
#include "listing/natural_order.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane::listing {
namespace {

// A key is the name with ASCII letters in lower case and every run of digits replaced
// by: the byte '0' (so numbers sort where digits sort), the count of significant
// digits, then those digits. Counts below 0xF0 take one byte; larger ones take 0xF0+k
// followed by k bytes, most significant first, which keeps the byte order numeric.
// Leading zeros vanish from the key ("01" and "1" tie); the tie-break on the names'
// bytes then orders them.
constexpr unsigned char kRunMarker = '0';
constexpr std::size_t kMaxRunHead = 10;  // marker, 0xF0+k, 8 bytes

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

unsigned char Fold(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// Writes the head of a digit run (marker and count) and returns its length.
std::size_t RunHead(std::uint64_t count, unsigned char* head) {
  head[0] = kRunMarker;
  if (count < 0xF0) {
    head[1] = static_cast<unsigned char>(count);
    return 2;
  }
  std::size_t bytes = 0;
  for (std::uint64_t rest = count; rest != 0; rest >>= 8) ++bytes;
  head[1] = static_cast<unsigned char>(0xF0 + bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    head[2 + i] = static_cast<unsigned char>(count >> (8 * (bytes - 1 - i)));
  }
  return 2 + bytes;
}

// Produces a name's key one byte at a time, so two names compare without building
// their keys.
class KeyCursor {
 public:
  explicit KeyCursor(std::string_view name) : name_(name) {}

  // The next key byte, or -1 at the end.
  int Next() {
    if (headPos_ < headLength_) return head_[headPos_++];
    if (digitsPos_ < digitsEnd_) return static_cast<unsigned char>(name_[digitsPos_++]);
    if (pos_ >= name_.size()) return -1;
    char c = name_[pos_];
    if (!IsDigit(c)) {
      ++pos_;
      return Fold(c);
    }
    std::size_t start = pos_;
    while (pos_ < name_.size() && IsDigit(name_[pos_])) ++pos_;
    std::size_t significant = start;
    while (significant < pos_ && name_[significant] == '0') ++significant;
    headLength_ = RunHead(pos_ - significant, head_);
    headPos_ = 1;
    digitsPos_ = significant;
    digitsEnd_ = pos_;
    return head_[0];
  }

 private:
  std::string_view name_;
  std::size_t pos_ = 0;
  unsigned char head_[kMaxRunHead] = {};
  std::size_t headLength_ = 0;
  std::size_t headPos_ = 0;
  std::size_t digitsPos_ = 0;
  std::size_t digitsEnd_ = 0;
};

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  KeyCursor ka(a);
  KeyCursor kb(b);
  for (;;) {
    int x = ka.Next();
    int y = kb.Next();
    if (x != y) return x < y;
    if (x < 0) break;
  }
  return a < b;
}

namespace {

// Eight name bytes at a time, where they hold no digit: 0x80 in every byte of `word`
// that lies strictly between `low` and `high` (both below 0x80); bytes of 0x80 and
// above never count. No lane borrows from or carries into another.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
std::uint64_t Between(std::uint64_t word, unsigned low, unsigned high) {
  const std::uint64_t seven = word & (kOnes * 0x7F);
  return (kOnes * (0x7F + high) - seven) & ~word & (seven + kOnes * (0x7F - low)) & (kOnes * 0x80);
}

}  // namespace

std::size_t WriteNaturalSortKey(std::string_view name, unsigned char* out) {
  unsigned char* key = out;
  const char* c = name.data();
  const char* const end = c + name.size();
  while (c != end) {
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a time: up to the next digit folded at once, and a digit run
      // that ends within the eight taken whole. Near the end, the name's last eight
      // bytes, moved down so that the bytes left come first. Eight bytes of key fit
      // wherever they are written: the key so far is at most twice the bytes read,
      // and the buffer holds twice the name and ten more.
      const auto left = static_cast<std::size_t>(end - c);
      if (name.size() >= 8) {
        std::uint64_t word;
        if (left >= 8) {
          std::memcpy(&word, c, 8);
        } else {
          std::memcpy(&word, end - 8, 8);
          word >>= 8 * (8 - left);
        }
        const std::uint64_t digits = Between(word, '0' - 1, '9' + 1);
        const std::uint64_t folded = word | (Between(word, 'A' - 1, 'Z' + 1) >> 2);
        std::memcpy(key, &folded, 8);
        const std::size_t plain =
            std::min<std::size_t>(left, static_cast<std::size_t>(std::countr_zero(digits)) / 8);
        key += plain;
        c += plain;
        if (plain != 0) continue;
        const std::size_t run =
            static_cast<std::size_t>(std::countr_zero(~digits & (kOnes * 0x80))) / 8;
        if (left >= 8 && run < 8) {
          const std::uint64_t zeros = Between(word, '0' - 1, '0' + 1);
          const std::size_t lead = std::min<std::size_t>(
              run, static_cast<std::size_t>(std::countr_zero(~zeros & (kOnes * 0x80))) / 8);
          key[0] = kRunMarker;
          key[1] = static_cast<unsigned char>(run - lead);
          const std::uint64_t significant = word >> (8 * lead);
          std::memcpy(key + 2, &significant, 8);
          key += 2 + (run - lead);
          c += run;
          continue;
        }
      }
    }
    if (!IsDigit(*c)) {
      *key++ = Fold(*c++);
      continue;
    }
    const char* start = c;
    while (c != end && IsDigit(*c)) ++c;
    const char* significant = start;
    while (significant != c && *significant == '0') ++significant;
    key += RunHead(static_cast<std::uint64_t>(c - significant), key);
    for (const char* digit = significant; digit != c; ++digit) {
      *key++ = static_cast<unsigned char>(*digit);
    }
  }
  return static_cast<std::size_t>(key - out);
}

void AppendNaturalSortKey(std::string& out, std::string_view name) {
  const std::size_t at = out.size();
  out.resize(at + MostNaturalSortKeyBytes(name.size()));
  out.resize(at + WriteNaturalSortKey(name, reinterpret_cast<unsigned char*>(out.data() + at)));
}

}  // namespace corvane::listing
