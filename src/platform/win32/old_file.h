// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace corvane::platform::win32 {

// What a writer reads of the file that its list replaces or extends, and how it
// copies the old bytes.

// Whether the path (still) names the file.
bool NamesFile(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& file);

// Reads `size` bytes at `at`; false on failure, with the error in GetLastError.
bool ReadAt(HANDLE file, unsigned long long at, char* into, DWORD size);

// Writes all of `data`; false on failure, with the error in GetLastError.
bool WriteWhole(HANDLE file, const char* data, std::size_t size);

// Copies `size` bytes of `from` at `fromAt` into `to` at `toAt`, a megabyte at a time.
bool CopyAt(HANDLE from, unsigned long long fromAt, HANDLE to, unsigned long long toAt,
            unsigned long long size);

}  // namespace corvane::platform::win32
