// SPDX-License-Identifier: MIT
#include "listing/pattern.h"

#include <algorithm>
#include <cstdint>

namespace corvane::listing {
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

// Above this many "*.ext" parts a name's endings are looked up in a set; below it,
// comparing the end of the name with each is quicker.
constexpr std::size_t kExtensionsInSet = 8;

Pattern::Pattern(std::string_view text) {
  std::unordered_set<std::string> seen;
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
    if (!seen.insert(part).second) continue;
    if (part.size() >= 2 && part[0] == '*' && part[1] == '.' &&
        part.find_first_of("*?", 1) == std::string::npos) {
      extensions_.push_back(part.substr(2));
    } else {
      parts_.push_back({std::move(part), fixed});
    }
  }
  if (extensions_.size() > kExtensionsInSet) {
    extensionSet_.insert(extensions_.begin(), extensions_.end());
    extensions_.clear();
  }
  // A pasted list of plain names would otherwise cost names times parts.
  const auto literal = [](const Part& part) {
    return part.text.find_first_of("*?") == std::string::npos;
  };
  if (static_cast<std::size_t>(std::count_if(parts_.begin(), parts_.end(), literal)) >
      kExtensionsInSet) {
    std::vector<Part> wild;
    for (Part& part : parts_) {
      if (literal(part)) {
        literalSet_.insert(std::move(part.text));
      } else {
        wild.push_back(std::move(part));
      }
    }
    parts_ = std::move(wild);
  }
  if (parts_.size() > kExtensionsInSet) IndexWildcardParts();
}

// Each part goes under the fixed text that fewest parts share: its start (before the
// first wildcard), its end (after the last) or its longest literal run anywhere,
// which a name must hold somewhere ("*-v12.u?x" under "-v12.u"). A list of
// "DM-x*.unr" parts shares the end ".unr", not the start. A part without any
// fixed text ("*?*") is tried for every name.
void Pattern::IndexWildcardParts() {
  struct Keys {
    std::string_view head, tail, inner;
  };
  const auto keysOf = [](const std::string& text) {
    const std::string_view all(text);
    Keys keys;
    keys.head = all.substr(0, std::min(all.find_first_of("*?"), all.size()));
    const std::size_t last = all.find_last_of("*?");
    keys.tail = last == std::string_view::npos ? all : all.substr(last + 1);
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t stop = std::min(all.find_first_of("*?", at), all.size());
      if (stop - at > keys.inner.size()) keys.inner = all.substr(at, stop - at);
      at = stop + 1;
    }
    return keys;
  };
  std::vector<Keys> keys;
  keys.reserve(parts_.size());
  std::unordered_map<std::string_view, std::size_t> headCount, tailCount, innerCount;
  for (const Part& part : parts_) {
    keys.push_back(keysOf(part.text));
    ++headCount[keys.back().head];
    ++tailCount[keys.back().tail];
    ++innerCount[keys.back().inner];
  }
  const auto add = [](AffixIndex& index, std::string_view key, std::uint32_t at) {
    auto [entry, added] = index.parts.try_emplace(std::string(key));
    entry->second.push_back(at);
    if (added) index.lengths.push_back(key.size());
    index.firsts.set(static_cast<unsigned char>(key.front()));
  };
  for (std::uint32_t at = 0; at < parts_.size(); ++at) {
    const Keys& key = keys[at];
    if (key.inner.empty()) {
      unindexed_.push_back(at);
      continue;
    }
    // Fewest sharers first; on a tie an anchored key, which costs one look-up a
    // length instead of one a position.
    const std::size_t none = static_cast<std::size_t>(-1);
    const std::size_t heads = key.head.empty() ? none : headCount[key.head];
    const std::size_t tails = key.tail.empty() ? none : tailCount[key.tail];
    const std::size_t inners = innerCount[key.inner];
    if (heads <= tails && heads <= inners) {
      add(heads_, key.head, at);
    } else if (tails <= inners) {
      add(tails_, key.tail, at);
    } else {
      add(inners_, key.inner, at);
    }
  }
  for (AffixIndex* index : {&heads_, &tails_, &inners_}) {
    std::sort(index->lengths.begin(), index->lengths.end());
    index->lengths.erase(std::unique(index->lengths.begin(), index->lengths.end()),
                         index->lengths.end());
  }
  indexed_ = true;
}

bool Pattern::MatchesAny(const AffixIndex& index, std::string_view name, Anchor anchor) const {
  const auto tryParts = [&](std::string_view key) {
    const auto found = index.parts.find(key);
    if (found == index.parts.end()) return false;
    for (const std::uint32_t at : found->second) {
      const Part& part = parts_[at];
      if (name.size() >= part.fixed && MatchPart(part.text, name)) return true;
    }
    return false;
  };
  for (const std::size_t length : index.lengths) {
    if (length > name.size()) break;
    switch (anchor) {
      case Anchor::Start:
        if (tryParts(name.substr(0, length))) return true;
        break;
      case Anchor::End:
        if (tryParts(name.substr(name.size() - length))) return true;
        break;
      case Anchor::Anywhere:
        for (std::size_t at = 0; at + length <= name.size(); ++at) {
          if (index.firsts[static_cast<unsigned char>(Fold(name[at]))] &&
              tryParts(name.substr(at, length))) {
            return true;
          }
        }
        break;
    }
  }
  return false;
}

bool Pattern::MatchesWildcard(std::string_view name) const {
  if (!indexed_) {
    for (const Part& part : parts_) {
      if (name.size() >= part.fixed && MatchPart(part.text, name)) return true;
    }
    return false;
  }
  if (MatchesAny(heads_, name, Anchor::Start) || MatchesAny(tails_, name, Anchor::End) ||
      MatchesAny(inners_, name, Anchor::Anywhere)) {
    return true;
  }
  for (const std::uint32_t at : unindexed_) {
    const Part& part = parts_[at];
    if (name.size() >= part.fixed && MatchPart(part.text, name)) return true;
  }
  return false;
}

std::size_t Pattern::FoldedHash::operator()(std::string_view text) const {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (char c : text) {
    hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 1099511628211u;
  }
  return static_cast<std::size_t>(hash);
}

bool Pattern::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// "*.ext" matches a name that ends in ".ext": the part after one of its dots.
bool Pattern::MatchesExtension(std::string_view name) const {
  for (const std::string& extension : extensions_) {
    if (name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.' &&
        EqualsFolded(extension, name.substr(name.size() - extension.size()))) {
      return true;
    }
  }
  if (extensionSet_.empty()) return false;
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
       dot = name.find('.', dot + 1)) {
    if (extensionSet_.find(name.substr(dot + 1)) != extensionSet_.end()) return true;
  }
  return false;
}

bool Pattern::Matches(std::string_view name) const {
  if (matchAll_) return true;
  if (MatchesExtension(name)) return true;
  if (!literalSet_.empty() && literalSet_.find(name) != literalSet_.end()) return true;
  return MatchesWildcard(name);
}

}  // namespace corvane::listing
