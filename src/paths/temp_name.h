// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::paths {

// A replace writes the new list into a temporary file beside the target and moves it
// into the target's place once it is whole. Such files carry one recognisable name on
// every system, ".corvane-" and 16 lower-case hex digits and ".tmp", so that those a
// killed run left behind can be found and cleared, and nothing else ever is.
inline constexpr std::string_view kTempNamePrefix = ".corvane-";
inline constexpr std::string_view kTempNameSuffix = ".tmp";
inline constexpr std::size_t kTempNameRandomDigits = 16;

// The temporary name for 64 random bits, the highest first.
std::string TempName(std::uint64_t random);

// Whether a file name is one that TempName gives; the wide form takes Windows's names.
bool IsTempName(std::string_view name);
bool IsTempName(std::wstring_view name);

// A wildcard that every temporary name matches (".corvane-*.tmp"), for a system that
// searches a folder by pattern; IsTempName still decides.
std::string TempNamePattern();

}  // namespace corvane::paths
