// SPDX-License-Identifier: MIT
#include "platform/win32/old_file.h"

#include <algorithm>
#include <string>

#include "platform/win32/handle.h"

namespace corvane::platform::win32 {
namespace {

// Two records name the same file when the volume serial and both halves of the file index match;
// path, size and times are not compared.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

// Opens the path afresh with attribute access only and full sharing, so other open handles do not
// block it; a missing path or any failed open counts as not naming the file.
bool NamesFile(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& file) {
  const Handle named(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return named && GetFileInformationByHandle(named.get(), &info) && SameFile(info, file);
}

bool ReadAt(HANDLE file, unsigned long long at, char* into, DWORD size) {
  while (size > 0) {
    // Each read states its offset, split into low and high 32-bit halves, so the result does not
    // depend on where the file pointer stands.
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(at);
    place.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD read = 0;
    if (!ReadFile(file, into, size, &read, &place)) return false;
    // A zero-byte read means the file ended before `size` bytes came; it is reported as
    // ERROR_HANDLE_EOF so callers see a failure, not a short read.
    if (read == 0) {
      SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    at += read;
    into += read;
    size -= read;
  }
  return true;
}

bool WriteWhole(HANDLE file, const char* data, std::size_t size) {
  while (size > 0) {
    // WriteFile takes a DWORD count, so large data goes out in pieces of at most 1 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr)) return false;
    // A write that accepts nothing would loop forever; it becomes ERROR_WRITE_FAULT instead.
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool CopyAt(HANDLE from, unsigned long long fromAt, HANDLE to, unsigned long long toAt,
            unsigned long long size) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(toAt);
  // The target is written at its file pointer, so it is moved to toAt first; the source is read by
  // offset through ReadAt.
  if (!SetFilePointerEx(to, position, nullptr, FILE_BEGIN)) return false;
  // The buffer is the smaller of size and 1 MiB; a size of 0 gives an empty buffer, no loop turns
  // and true after the seek.
  std::string buffer(std::min<unsigned long long>(size, 1u << 20), '\0');
  for (unsigned long long at = 0; at < size;) {
    const DWORD chunk = static_cast<DWORD>(std::min<unsigned long long>(buffer.size(), size - at));
    if (!ReadAt(from, fromAt + at, buffer.data(), chunk) || !WriteWhole(to, buffer.data(), chunk)) {
      return false;
    }
    at += chunk;
  }
  return true;
}

}  // namespace corvane::platform::win32
