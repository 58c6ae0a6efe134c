// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane::platform::posix {

// The whole of a small file that another program wrote (a launcher's record), read
// so that no such file can hang or flood the program: opened without blocking (a
// FIFO in its place returns at once), checked on what was opened to be a regular
// file, and refused above `maxBytes`. nullopt when there is no such file (a missing
// folder on the way included); Failure naming the file and the reason for any other
// refusal: "not a regular file", "larger than N KiB", the system's own words.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::uint64_t maxBytes);

}  // namespace corvane::platform::posix
