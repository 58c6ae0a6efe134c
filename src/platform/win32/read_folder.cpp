// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "listing/listing.h"
#include "platform/system_lister.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace corvane::platform {

using listing::FolderSnapshot;
using listing::FolderStamp;

namespace {

using win32::ErrorText;

std::wstring SearchPattern(const std::string& nativeFolder) {
  std::wstring pattern = win32::Widen(nativeFolder);
  if (pattern.empty() || (pattern.back() != L'\\' && pattern.back() != L'/')) pattern += L'\\';
  return pattern + L'*';
}

std::chrono::system_clock::time_point WallTime(const FILETIME& time) {
  // FILETIME counts 100 ns ticks from 1601-01-01; the system clock's epoch is 1970.
  constexpr std::int64_t kTicksBefore1970 = 116444736000000000;
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime) -
      kTicksBefore1970;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

bool Hidden(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 ||
         entry.cFileName[0] == L'.';
}

bool IsFolder(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Starts a search over the folder's entries; nullptr when it has none at all.
// Throws Failure when the folder cannot be read. Only names are needed, so the short
// names are not asked for, and the system fetches entries in large batches.
HANDLE FirstEntry(const std::string& nativeFolder, WIN32_FIND_DATAW& entry) {
  const HANDLE search =
      FindFirstFileExW(SearchPattern(nativeFolder).c_str(), FindExInfoBasic, &entry,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search != INVALID_HANDLE_VALUE) return search;
  const DWORD error = GetLastError();
  // A drive's root holds no "." and "..": when it holds nothing else either, the
  // search finds no file at all.
  if (error == ERROR_FILE_NOT_FOUND) {
    const DWORD attributes = GetFileAttributesW(win32::Widen(nativeFolder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return nullptr;
    }
  }
  throw Failure(ErrorText(error));
}

template <typename Visit>
void ForEachEntry(const std::string& nativeFolder, Visit visit) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FirstEntry(nativeFolder, entry);
  if (search == nullptr) return;
  struct Closer {
    HANDLE search;
    ~Closer() { FindClose(search); }
  } closer{search};
  do {
    visit(entry);
  } while (FindNextFileW(search, &entry));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) throw Failure(ErrorText(error));
}

}  // namespace

FolderSnapshot ReadFolder(const std::string& nativeFolder) {
  FolderSnapshot::Builder names;
  ForEachEntry(nativeFolder, [&names](const WIN32_FIND_DATAW& entry) {
    // Hidden also leaves out "." and "..".
    if (Hidden(entry)) return;
    if (IsFolder(entry)) {
      names.AddFolder(win32::Narrow(entry.cFileName));
    } else {
      names.Add(win32::Narrow(entry.cFileName));
    }
  });
  return names.Finish();
}

// A folder's last-write time changes whenever an entry is added, removed or renamed.
// Windows has no inode number to tell a folder from one recreated under the same
// name; the creation time stands in for it.
std::optional<FolderStamp> StampFolder(const std::string& nativeFolder) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  std::wstring path;
  try {
    path = win32::Widen(nativeFolder);
  } catch (const Failure&) {
    return std::nullopt;
  }
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FolderStamp stamp;
  stamp.modified = WallTime(data.ftLastWriteTime);
  stamp.changed = WallTime(data.ftCreationTime);
  return stamp;
}

}  // namespace corvane::platform
