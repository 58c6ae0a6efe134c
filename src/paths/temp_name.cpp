// SPDX-License-Identifier: MIT
#include "paths/temp_name.h"

namespace corvane::paths {
namespace {

// Each byte of the fixed text is widened to Char, so one check serves both narrow and wide names.
template <class Char>
bool Matches(std::basic_string_view<Char> name) {
  // The length is checked first so every index below stays in range: 9 prefix, 16 digit and 4
  // suffix characters make 29.
  if (name.size() != kTempNamePrefix.size() + kTempNameRandomDigits + kTempNameSuffix.size()) {
    return false;
  }
  const auto same = [&](std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (name[at + i] != static_cast<Char>(text[i])) return false;
    }
    return true;
  };
  if (!same(0, kTempNamePrefix) ||
      !same(kTempNamePrefix.size() + kTempNameRandomDigits, kTempNameSuffix)) {
    return false;
  }
  for (std::size_t i = 0; i < kTempNameRandomDigits; ++i) {
    const Char c = name[kTempNamePrefix.size() + i];
    // Only lower-case hex counts, as TempName writes it; an upper-case digit makes the name no
    // temporary one.
    if (!((c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('f')))) return false;
  }
  return true;
}

}  // namespace

std::string TempName(std::uint64_t random) {
  static_assert(kTempNameRandomDigits == 16, "one hex digit for each 4 of the 64 bits");
  std::string name(kTempNamePrefix);
  // Sixteen shifts, from 60 down to 0, take one nibble each, highest first; random 0x1F gives
  // fourteen zeros and then "1f".
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(random >> shift) & 15];
  name += kTempNameSuffix;
  return name;
}

bool IsTempName(std::string_view name) {
  return Matches(name);
}

bool IsTempName(std::wstring_view name) {
  return Matches(name);
}

std::string TempNamePattern() {
  return std::string(kTempNamePrefix) + "*" + std::string(kTempNameSuffix);
}

}  // namespace corvane::paths
