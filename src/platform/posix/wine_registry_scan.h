// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace corvane::platform::wine {

// The scanner of a Wine registry file (system.reg): its lines, bounded in length and
// in number of bytes, and the values of the keys a lookup asks for.

// One value of a key, as the file writes it.
struct Value {
  std::string name;  // "" for the default value
  bool isText = false;
  bool isNumber = false;  // a dword, whose text is its decimal form
  std::string text;       // when isText
  std::string type;       // the data's tag as written, for failures: "hex", "hex(7)", ...
};

struct ScanResult {
  std::vector<bool> keySeen;
};

// One pass over system.reg text: calls `found` with every value of the keys named in
// `keys` (compared without regard to case), giving the key's index. Value lines of
// other keys are looked at only as far as their continuation lines. Throws Failure,
// naming `source`, for a file that is not a registry, damaged or too large.
ScanResult Scan(std::istream& in, const std::string& source, const std::vector<std::string>& keys,
                const std::function<void(std::size_t, Value)>& found);

// Throws the failure for a file over WineRegistry::kMaxFileBytes.
[[noreturn]] void TooLarge(const std::string& source);

}  // namespace corvane::platform::wine
