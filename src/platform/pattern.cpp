#include "platform/pattern.h"

#include <algorithm>

namespace corvane::platform {
namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Length of the character starting at name[at]: a well-formed UTF-8 sequence, or a
// single byte where the bytes are not one.
std::size_t CharLength(std::string_view name, std::size_t at) {
  auto byte = [&](std::size_t i) {
    return i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
  };
  auto cont = [&](std::size_t i, unsigned lo, unsigned hi) {
    unsigned b = byte(i);
    return b >= lo && b <= hi;
  };
  unsigned lead = byte(at);
  if (lead < 0xC2 || lead > 0xF4) return 1;
  if (lead <= 0xDF) return cont(at + 1, 0x80, 0xBF) ? 2 : 1;
  if (lead <= 0xEF) {
    unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
    unsigned hi = lead == 0xED ? 0x9F : 0xBF;
    return cont(at + 1, lo, hi) && cont(at + 2, 0x80, 0xBF) ? 3 : 1;
  }
  unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
  unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
  return cont(at + 1, lo, hi) && cont(at + 2, 0x80, 0xBF) && cont(at + 3, 0x80, 0xBF) ? 4 : 1;
}

bool EqualsFolded(std::string_view folded, std::string_view name) {
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] != Fold(name[i])) return false;
  }
  return true;
}

// The greedy star algorithm: on a mismatch only the most recent '*' takes one more
// character. Leftmost matches of the pieces between stars are always good enough,
// so nothing further back is ever retried and the work stays polynomial.
bool MatchPart(std::string_view part, std::string_view name) {
  // Anchor a literal tail ("*.txt") at the end of the name: the common case costs one
  // comparison of the tail.
  std::size_t lastStar = part.rfind('*');
  if (lastStar != std::string_view::npos) {
    std::string_view tail = part.substr(lastStar + 1);
    if (tail.find('?') == std::string_view::npos) {
      if (name.size() < tail.size() ||
          !EqualsFolded(tail, name.substr(name.size() - tail.size()))) {
        return false;
      }
      part = part.substr(0, lastStar + 1);
      name = name.substr(0, name.size() - tail.size());
    }
  }

  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < part.size()) {
      char c = part[p];
      if (c == '*') {
        star = p++;
        resume = n;
        continue;
      }
      if (c == '?') {
        n += CharLength(name, n);
        ++p;
        continue;
      }
      if (c == Fold(name[n])) {
        ++n;
        ++p;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star + 1;
    resume += CharLength(name, resume);
    n = resume;
  }
  while (p < part.size() && part[p] == '*') ++p;
  return p == part.size();
}

}  // namespace

Pattern::Pattern(std::string_view text) {
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = std::min(text.find(';', begin), text.size());
    std::string_view piece = text.substr(begin, end - begin);
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    begin = end + 1;
    if (piece.empty()) continue;

    std::string part;
    part.reserve(piece.size());
    std::size_t fixed = 0;
    for (char c : piece) {
      if (c == '*') {
        if (!part.empty() && part.back() == '*') continue;
      } else {
        ++fixed;
      }
      part.push_back(Fold(c));
    }
    // Like Windows, "*.*" does not ask for a dot.
    if (part == "*" || part == "*.*") matchAll_ = true;
    if (std::find(parts_.begin(), parts_.end(), part) != parts_.end()) continue;
    parts_.push_back(std::move(part));
    fixed_.push_back(fixed);
  }
}

bool Pattern::Matches(std::string_view name) const {
  if (matchAll_) return true;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (name.size() >= fixed_[i] && MatchPart(parts_[i], name)) return true;
  }
  return false;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  return Pattern(pattern).Matches(name);
}

}  // namespace corvane::platform
