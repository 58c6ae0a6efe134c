// SPDX-License-Identifier: MIT
#include "platform/win32/temp_file.h"

#include <cstdint>
#include <random>
#include <string>

#include "paths/temp_name.h"
#include "platform/win32/handle.h"

namespace corvane::platform::win32 {

using paths::IsTempName;
using paths::TempName;
using paths::TempNamePattern;

namespace {

// A temporary name (paths/temp_name.h) from the system's random numbers.
std::wstring RandomTempName() {
  // The C runtime's random device draws from the system's cryptographic generator.
  static std::random_device random;
  const std::uint64_t high = random();
  const std::string name = TempName(high << 32 | random());
  return std::wstring(name.begin(), name.end());  // ASCII
}

// A writer keeps its temporary file open without sharing until just before the move
// that puts it in place, so a temporary file that can be deleted, and was last
// written a while ago, belongs to a run that died. Best effort; nothing here fails
// the write.
void ClearStaleTemps(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const std::string pattern = TempNamePattern();
  const HANDLE search =
      FindFirstFileW((folder + std::wstring(pattern.begin(), pattern.end())).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  constexpr unsigned long long kMinute = 60ull * 10'000'000;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsTempName(found.cFileName) &&
        ticks(now) - ticks(found.ftLastWriteTime) > kMinute) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

DWORD CreateTemp(const std::wstring& path, HANDLE& temp, std::wstring& tempPath) {
  const std::wstring folder = FolderOf(path);
  ClearStaleTemps(folder);
  for (;;) {
    tempPath = folder + RandomTempName();
    // CREATE_NEW: nothing planted under that name is ever written into.
    temp = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (temp != INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return GetLastError();
    }
  }
}

}  // namespace corvane::platform::win32
