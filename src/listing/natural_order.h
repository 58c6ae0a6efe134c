// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::listing {

// The order of file lists: ASCII letters without case, runs of digits compared as
// numbers (map2 before map10), ties broken by the names' bytes, so the order is one
// total order, the same on every system.
bool NaturalLess(std::string_view a, std::string_view b);

// Appends the name's sort key to out: a byte string whose plain byte order (shorter
// first on a common prefix) is the order above without the tie-break, so that
// NaturalLess(a, b) equals (key(a), a) < (key(b), b) compared as byte strings. Many
// keys can be built one after another in one buffer.
void AppendNaturalSortKey(std::string& out, std::string_view name);

// The longest key a name of `size` bytes can have: a run of n digits becomes at most
// n + 2 key bytes, or n + 10 when n > 0xEF, and a run follows a non-digit or the start.
constexpr std::size_t MostNaturalSortKeyBytes(std::size_t size) {
  return 2 * size + 10;
}
// Writes the name's sort key to out, which holds MostNaturalSortKeyBytes(name.size())
// bytes; gives its length.
std::size_t WriteNaturalSortKey(std::string_view name, unsigned char* out);

}  // namespace corvane::listing
