// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace corvane::paths {

// Paths travel through the program as the file system's own bytes (UTF-8 on
// Windows); these convert to and from the standard library's paths.
std::filesystem::path ToFsPath(const std::string& native);
std::string FromFsPath(const std::filesystem::path& path);

// The process's current folder, as a native path; empty when it cannot be read.
std::string CurrentFolder();

// The canonical form of a folder path: absolute, links resolved, no "." or "..".
// Throws Failure with the system's description when the folder cannot be reached.
std::string CanonicalFolder(const std::string& native);

}  // namespace corvane::paths
