// SPDX-License-Identifier: MIT
#include "platform/win32/old_list_backup.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "controls/failure.h"
#include "platform/win32/error_text.h"
#include "platform/win32/old_file.h"
#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {
namespace {

std::wstring OldListCopyPath(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& info) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // Each of the three 32-bit parts is fed low byte first, twelve bytes in all.
  for (const DWORD part : {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow}) {
    for (int shift = 0; shift < 32; shift += 8)
      hash = (hash ^ ((part >> shift) & 0xFF)) * 1099511628211ull;
  }
  static const char* const kDigits = "0123456789abcdef";
  std::wstring copy = FolderOf(path) + L".corvane-";
  // Sixteen lowercase hex digits, most significant nibble first.
  for (int shift = 60; shift >= 0; shift -= 4)
    copy += static_cast<wchar_t>(kDigits[(hash >> shift) & 15]);
  return copy + L".old";
}

// One line, ended by a line feed, that PutBackLeftOldList parses back: the file's identity, its
// old size and whether the write appends or replaces.
std::string OldListHeader(const BY_HANDLE_FILE_INFORMATION& info, unsigned long long size,
                          bool append) {
  char line[128];
  std::snprintf(line, sizeof line, "corvane old list %lu %lu %lu %llu %s\n",
                static_cast<unsigned long>(info.dwVolumeSerialNumber),
                static_cast<unsigned long>(info.nFileIndexHigh),
                static_cast<unsigned long>(info.nFileIndexLow), size,
                append ? "append" : "replace");
  return line;
}

}  // namespace

// CREATE_NEW makes an existing copy a failure instead of being overwritten, and the handle lets no
// one else write it.
OldListCopy KeepOldList(const std::wstring& path, HANDLE file,
                        const BY_HANDLE_FILE_INFORMATION& info, unsigned long long size,
                        bool append) {
  OldListCopy copy;
  copy.path = OldListCopyPath(path, info);
  copy.append = append;
  copy.size = size;
  copy.file = Handle(CreateFileW(copy.path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr));
  // Any failure removes the half-made copy, if it was created, and throws before the list has been
  // touched.
  const auto fail = [&](DWORD error) {
    if (copy.file) {
      copy.file.Reset();
      DeleteFileW(copy.path.c_str());
    }
    throw Failure("the old list could not be kept beside the file while it is written in place (" +
                  ErrorText(error) + "): the file was left as it was");
  };
  if (!copy.file) fail(GetLastError());
  const std::string header = OldListHeader(info, size, append);
  copy.header = header.size();
  // A replace copies the whole old content after the header; an append copies nothing, since
  // putting back only has to cut the file to its old size. The flush puts the copy on disk before
  // the caller changes the list.
  if (!WriteWhole(copy.file.get(), header.data(), header.size()) ||
      (!append && !CopyAt(file, 0, copy.file.get(), copy.header, copy.size)) ||
      !FlushFileBuffers(copy.file.get())) {
    fail(GetLastError());
  }
  return copy;
}

// Restores the list: a replace copies the old bytes back over its start, then both kinds cut the
// file at the old size, which also drops anything appended. The copy is deleted only after the
// file is flushed; no copy counts as nothing to do and returns true.
bool PutBack(OldListCopy& copy, HANDLE file) {
  if (!copy.file) return true;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(copy.size);
  if ((!copy.append && !CopyAt(copy.file.get(), copy.header, file, 0, copy.size)) ||
      !SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file) ||
      !FlushFileBuffers(file)) {
    return false;
  }
  copy.file.Reset();
  return DeleteFileW(copy.path.c_str()) != 0;
}

// Called under the writers' lock before a list is opened: finds a copy left for this file's
// identity, then restores it or discards it when it was never finished.
void PutBackLeftOldList(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& info) {
  OldListCopy left;
  left.path = OldListCopyPath(path, info);
  left.file =
      Handle(CreateFileW(left.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!left.file) return;  // the usual case: nobody died here
  const auto cannot = [&](const std::string& why) {
    throw Failure("a writer that stopped part-way left the old list of \"" +
                  EscapedName(win32::Narrow(path)) + "\" in \"" +
                  EscapedName(win32::Narrow(left.path)) + "\", and it cannot be put back (" + why +
                  "): put it back or remove it, then try again");
  };
  // The last byte stays zero, so sscanf below always sees a terminated string of at most 127
  // bytes.
  char line[128] = {};
  DWORD got = 0;
  if (!ReadFile(left.file.get(), line, sizeof line - 1, &got, nullptr)) {
    cannot(ErrorText(GetLastError()));
  }
  if (std::memchr(line, '\n', got) == nullptr) {
    // Not even its first line whole: its writer died making it, before it touched
    // the list.
    left.file.Reset();
    if (!DeleteFileW(left.path.c_str())) cannot(ErrorText(GetLastError()));
    return;
  }
  unsigned long volume = 0;
  unsigned long high = 0;
  unsigned long low = 0;
  unsigned long long size = 0;
  char kind[16] = {};
  int header = 0;
  // The header must fill all five fields, end exactly at a line feed inside what was read, name
  // this file's identity and give a known kind; e.g. "corvane old list 1 2 3 40 replace\n" sets
  // header to 33, where the line feed sits.
  if (std::sscanf(line, "corvane old list %lu %lu %lu %llu %15s%n", &volume, &high, &low, &size,
                  kind, &header) != 5 ||
      static_cast<DWORD>(header) >= got || line[header] != '\n' ||
      volume != info.dwVolumeSerialNumber || high != info.nFileIndexHigh ||
      low != info.nFileIndexLow ||
      (std::strcmp(kind, "append") != 0 && std::strcmp(kind, "replace") != 0)) {
    cannot("it is not a copy of this file");
  }
  left.append = std::strcmp(kind, "append") == 0;
  left.size = size;
  // Data starts one past the line feed: 34 in the example above.
  left.header = static_cast<unsigned long long>(header) + 1;
  LARGE_INTEGER copySize{};
  if (!GetFileSizeEx(left.file.get(), &copySize)) cannot(ErrorText(GetLastError()));
  // Only a replace copy can be checked for being whole: it must hold the header plus exactly the
  // old size, e.g. 34 + 40 = 74 bytes.
  if (!left.append && static_cast<unsigned long long>(copySize.QuadPart) != left.header + size) {
    // Cut short while it was made: its writer died before it touched the list.
    left.file.Reset();
    if (!DeleteFileW(left.path.c_str())) cannot(ErrorText(GetLastError()));
    return;
  }
  // The list is opened for writing with full sharing; if opening or putting back fails, the copy
  // stays where it is and the thrown message tells the user what to do with it.
  const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || !PutBack(left, file.get())) cannot(ErrorText(GetLastError()));
}

}  // namespace corvane::platform::win32
