#pragma once

#include <string>
#include <string_view>

namespace corvane::platform {

// The order of file lists: ASCII letters without case, runs of digits compared as
// numbers (map2 before map10), ties broken by the names' bytes, so the order is one
// total order, the same on every system.
bool NaturalLess(std::string_view a, std::string_view b);

// A byte string whose plain byte order (shorter first on a common prefix) is the
// order above without the tie-break. NaturalLess(a, b) equals
// (key(a), a) < (key(b), b) compared as byte strings.
std::string NaturalSortKey(std::string_view name);

// Appends NaturalSortKey(name) to out, for building many keys in one buffer.
void AppendNaturalSortKey(std::string& out, std::string_view name);

}  // namespace corvane::platform
