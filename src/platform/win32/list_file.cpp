// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "paths/temp_name.h"
#include "platform/system_list_files.h"
#include "platform/win32/buffered_list_file.h"
#include "platform/win32/console_list_file.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace corvane::platform {

using paths::IsTempName;
using paths::TempName;
using paths::TempNamePattern;

namespace {

using win32::BufferedListFile;
using win32::DirectListFile;
using win32::ErrorText;

[[noreturn]] void ThrowLastError() {
  throw Failure(ErrorText(GetLastError()));
}

// A temporary name (paths/temp_name.h) from the system's random numbers.
std::wstring RandomTempName() {
  // The C runtime's random device draws from the system's cryptographic generator.
  static std::random_device random;
  const std::uint64_t high = random();
  const std::string name = TempName(high << 32 | random());
  return std::wstring(name.begin(), name.end());  // ASCII
}

// The folder part of a path, with its separator ("" for a bare name).
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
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

// An owned handle.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    Reset(std::exchange(other.handle_, INVALID_HANDLE_VALUE));
    return *this;
  }
  ~Handle() { Reset(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Writers of one file take this lock before they read the file and keep it until
// their list is in place, so that they come one after the other. It covers one byte
// far past the end of any list: readers of the file are never in its way.
OVERLAPPED LockPlace() {
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFE;
  place.OffsetHigh = 0x7FFFFFFF;
  return place;
}

// What tells that another writer is getting on: the file that the path names, its
// size and its last write.
struct Progress {
  BY_HANDLE_FILE_INFORMATION info{};
  bool operator==(const Progress& other) const {
    return info.dwVolumeSerialNumber == other.info.dwVolumeSerialNumber &&
           info.nFileIndexHigh == other.info.nFileIndexHigh &&
           info.nFileIndexLow == other.info.nFileIndexLow &&
           info.nFileSizeHigh == other.info.nFileSizeHigh &&
           info.nFileSizeLow == other.info.nFileSizeLow &&
           info.ftLastWriteTime.dwLowDateTime == other.info.ftLastWriteTime.dwLowDateTime &&
           info.ftLastWriteTime.dwHighDateTime == other.info.ftLastWriteTime.dwHighDateTime;
  }
};

Progress ProgressOf(const std::wstring& path) {
  Progress progress;
  const HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named != INVALID_HANDLE_VALUE) {
    GetFileInformationByHandle(named, &progress.info);
    CloseHandle(named);
  }
  return progress;
}

// The failure of a writer that gave up waiting for another.
[[noreturn]] void ThrowBusy(const std::wstring& path) {
  throw Failure("another program is writing \"" + EscapedName(win32::Narrow(path)) +
                "\"; the file was left as it was. Try again once it is done");
}

// The writers of one list take, before anything else, a lock file beside it that
// nothing renamed over the list can slip past: ".corvane-", 16 hex digits from the
// list's name, ".lock", made or opened without sharing, removed when its handle
// closes (a killed writer's too, as the system closes its handles). Where the
// folder takes no such file, the lock on the list itself (below) still orders them.
std::wstring WriterLockPath(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the name, case folded
  for (wchar_t c : name) {
    hash = (hash ^ static_cast<std::uint64_t>(towupper(c))) * 1099511628211ull;
  }
  static const char* const kDigits = "0123456789abcdef";
  std::wstring lock = FolderOf(path) + L".corvane-";
  for (int shift = 60; shift >= 0; shift -= 4)
    lock += static_cast<wchar_t>(kDigits[(hash >> shift) & 15]);
  return lock + L".lock";
}

// The patience of a waiting writer: the clock restarts whenever the list changes
// (writers putting their lists in place), and after `wait` with nothing changing the
// holder is taken for stopped and this throws the failure that says so.
class BoundedWait {
 public:
  BoundedWait(const std::wstring& path, std::chrono::milliseconds wait)
      : path_(path), wait_(wait), last_(ProgressOf(path)), deadline_(Clock::now() + wait) {}

  void Pause() {
    const Progress now = ProgressOf(path_);
    if (!(now == last_)) {
      last_ = now;
      deadline_ = Clock::now() + wait_;
    } else if (Clock::now() >= deadline_) {
      ThrowBusy(path_);
    }
    Sleep(pause_);
    pause_ = std::min<DWORD>(pause_ * 2, 20);
  }

 private:
  using Clock = std::chrono::steady_clock;
  const std::wstring& path_;
  std::chrono::milliseconds wait_;
  Progress last_;
  Clock::time_point deadline_;
  DWORD pause_ = 1;
};

// Waits for the lock on the list while its holder gets on.
void Lock(HANDLE file, const std::wstring& path, std::chrono::milliseconds wait) {
  BoundedWait patience(path, wait);
  for (;;) {
    OVERLAPPED place = LockPlace();
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
      return;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
      ThrowLastError();
    }
    patience.Pause();
  }
}

// Takes the writers' lock file of `path`, waiting while its holder gets on; an empty
// handle where the folder takes no lock file (or is not there: opening the list says
// why).
Handle TakeWriterLock(const std::wstring& path, std::chrono::milliseconds wait) {
  const std::wstring lockPath = WriterLockPath(path);
  BoundedWait patience(path, wait);
  for (;;) {
    Handle lock(CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                            nullptr));
    if (lock) return lock;
    const DWORD error = GetLastError();
    // Held by another writer, or being removed as its writer lets go.
    const bool held = error == ERROR_SHARING_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED &&
                       GetFileAttributesW(lockPath.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!held) return Handle();
    patience.Pause();
  }
}

void Unlock(Handle& file) {
  if (!file) return;
  OVERLAPPED place = LockPlace();
  UnlockFileEx(file.get(), 0, 1, 0, &place);
  file.Reset();
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the path (still) names the file.
bool NamesFile(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& file) {
  const Handle named(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return named && GetFileInformationByHandle(named.get(), &info) && SameFile(info, file);
}

// Reads `size` bytes at `at`; false on failure, with the error in GetLastError.
bool ReadAt(HANDLE file, unsigned long long at, char* into, DWORD size) {
  while (size > 0) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(at);
    place.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD read = 0;
    if (!ReadFile(file, into, size, &read, &place)) return false;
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
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

// The target of a write to a file on a disk, locked.
struct Target {
  std::wstring path;
  std::chrono::milliseconds wait{};  // for another writer's lock
  Handle lock;    // for reading where the file allows it; none for a file not there yet
  Handle writer;  // the writers' lock file beside it, where the folder takes one
  bool readable = false;
  bool created = false;  // made empty here to be locked: a failure removes it again
  BY_HANDLE_FILE_INFORMATION info{};
  unsigned long long size = 0;
};

// Once the list has taken the target's place, a failure cannot bring the old one back.
[[noreturn]] void ThrowAfterReplace(DWORD error) {
  throw Failure("the new list is in place but may not be on the disk yet: " + ErrorText(error));
}

// A list written into a new file beside the target, which takes the target's place
// once it is whole and on the disk: ReplaceFileW keeps the target's attributes, its
// access list and its creation time; where it is refused, MoveFileExW. An append first
// copies the old bytes.
class ReplacingListFile final : public BufferedListFile {
 public:
  ReplacingListFile(Target target, HANDLE temp, std::wstring tempPath, bool append, LastByte last)
      : BufferedListFile(temp),
        target_(std::move(target)),
        tempPath_(std::move(tempPath)),
        append_(append),
        last_(last) {}

  ~ReplacingListFile() override {
    if (file_ != INVALID_HANDLE_VALUE) RollBack();
  }

  void Commit() override {
    try {
      Flush();
      if (append_ && !wrote()) {
        // Nothing to append: the file stays as it was, not even rewritten.
        RemoveTemp();
        Unlock(target_.lock);
        target_.writer.Reset();
        return;
      }
      if (target_.lock) GiveAttributes();
      if (!FlushFileBuffers(file_)) Fail(GetLastError());
      if (!CloseFile()) Fail(GetLastError());
      PutInPlace();
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    // The move is done. ReplaceFileW does not wait for the disk: flushing the file
    // under its name commits the file system's journal, the move included.
    const Handle placed(CreateFileW(target_.path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool durable = placed && FlushFileBuffers(placed.get());
    const DWORD error = durable ? ERROR_SUCCESS : GetLastError();
    Unlock(target_.lock);
    target_.writer.Reset();
    if (!durable) ThrowAfterReplace(error);
  }

  LastByte OldLastByte() const override { return last_; }

 private:
  // The old file's attributes (hidden, say) and creation time, given here as well:
  // Wine's ReplaceFileW keeps neither, and MoveFileExW never does.
  void GiveAttributes() {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};  // times left at 0 stay as they are
    basic.CreationTime.LowPart = target_.info.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(target_.info.ftCreationTime.dwHighDateTime);
    basic.FileAttributes = target_.info.dwFileAttributes & kKept;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(file_, FileBasicInfo, &basic, sizeof basic)) {
      Fail(GetLastError());
    }
  }

  void PutInPlace() {
    if (!target_.lock) TakeNewPlace();
    // Another writer that looks at the file the moment it moves (to see whether it
    // is its turn) makes the move fail with ERROR_ACCESS_DENIED or a sharing
    // violation: tried again, while the lock keeps the file ours.
    const auto deadline = std::chrono::steady_clock::now() + target_.wait;
    DWORD pause = 1;
    for (;;) {
      if (target_.lock &&
          ReplaceFileW(target_.path.c_str(), tempPath_.c_str(), nullptr, 0, nullptr, nullptr)) {
        return;
      }
      if (MoveFileExW(tempPath_.c_str(), target_.path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return;
      }
      const DWORD error = GetLastError();
      if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
          std::chrono::steady_clock::now() >= deadline) {
        break;
      }
      Sleep(pause);
      pause = std::min<DWORD>(pause * 2, 20);
    }
    { Fail(GetLastError()); }
  }

  // No file there when the write began. The list does not simply move in where the
  // path is still free: Wine checks that and moves in two steps, and a writer that
  // made the file between them would lose it. The path is taken the way appends take
  // it, by a new empty file, made here and locked (gone again on a failure); a file
  // that came meanwhile is waited for like any other: the lock of the file that the
  // path names, taken, and the path checked again, since its writer may have put yet
  // another file in its place. Returns with that lock held.
  void TakeNewPlace() {
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) Fail(ERROR_SHARING_VIOLATION);  // keeps changing under us
      Handle file(CreateFileW(target_.path.c_str(), GENERIC_READ, share, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
      const bool created = static_cast<bool>(file);
      if (!file && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
        Fail(GetLastError());
      }
      if (!file) {
        file = Handle(CreateFileW(target_.path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
      }
      if (!file && GetLastError() == ERROR_ACCESS_DENIED) {
        file = Handle(CreateFileW(target_.path.c_str(), GENERIC_WRITE, share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      }
      if (!file) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;  // gone again
        Fail(GetLastError());
      }
      Lock(file.get(), target_.path, target_.wait);
      BY_HANDLE_FILE_INFORMATION info;
      if (!GetFileInformationByHandle(file.get(), &info)) Fail(GetLastError());
      if (!NamesFile(target_.path, info)) {
        Unlock(file);
        continue;
      }
      target_.lock = std::move(file);
      target_.info = info;
      target_.created = created;
      return;
    }
  }

  void RemoveTemp() {
    CloseFile();
    DeleteFileW(tempPath_.c_str());
  }

  void RollBack() {
    RemoveTemp();
    // A file made here only to be locked goes again, if it is still empty.
    LARGE_INTEGER size{};
    if (target_.created && target_.lock && GetFileSizeEx(target_.lock.get(), &size) &&
        size.QuadPart == 0 && NamesFile(target_.path, target_.info)) {
      DeleteFileW(target_.path.c_str());
    }
    Unlock(target_.lock);
    target_.writer.Reset();
  }

  Target target_;
  std::wstring tempPath_;
  bool append_;
  LastByte last_;
};

// A list written into its target in place keeps the old list on the disk first, in a
// file beside it: the old bytes for a replace, only the old length for an append. The
// copy is flushed before the first byte of the target changes and removed once the new
// list is on the disk, all while the writers' locks are held; so a copy that a writer
// finds while it holds them was left by one that died part-way, and it puts the old
// list back first. Streamed: memory stays bounded whatever the size. Named after the
// file's identity, ".corvane-" and 16 hex digits and ".old"; its first line names the
// file and the old length.
struct OldListCopy {
  std::wstring path;
  Handle file;
  unsigned long long header = 0;
  unsigned long long size = 0;
  bool append = false;
};

std::wstring OldListCopyPath(const Target& target) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const DWORD part :
       {target.info.dwVolumeSerialNumber, target.info.nFileIndexHigh, target.info.nFileIndexLow}) {
    for (int shift = 0; shift < 32; shift += 8)
      hash = (hash ^ ((part >> shift) & 0xFF)) * 1099511628211ull;
  }
  static const char* const kDigits = "0123456789abcdef";
  std::wstring copy = FolderOf(target.path) + L".corvane-";
  for (int shift = 60; shift >= 0; shift -= 4)
    copy += static_cast<wchar_t>(kDigits[(hash >> shift) & 15]);
  return copy + L".old";
}

std::string OldListHeader(const Target& target, bool append) {
  char line[128];
  std::snprintf(line, sizeof line, "corvane old list %lu %lu %lu %llu %s\n",
                static_cast<unsigned long>(target.info.dwVolumeSerialNumber),
                static_cast<unsigned long>(target.info.nFileIndexHigh),
                static_cast<unsigned long>(target.info.nFileIndexLow), target.size,
                append ? "append" : "replace");
  return line;
}

// Copies `size` bytes of `from` at `fromAt` into `to` at `toAt`, a megabyte at a time.
bool CopyAt(HANDLE from, unsigned long long fromAt, HANDLE to, unsigned long long toAt,
            unsigned long long size) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(toAt);
  if (!SetFilePointerEx(to, position, nullptr, FILE_BEGIN)) return false;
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

OldListCopy KeepOldList(const Target& target, bool append) {
  OldListCopy copy;
  copy.path = OldListCopyPath(target);
  copy.append = append;
  copy.size = target.size;
  copy.file = Handle(CreateFileW(copy.path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr));
  const auto fail = [&](DWORD error) {
    if (copy.file) {
      copy.file.Reset();
      DeleteFileW(copy.path.c_str());
    }
    throw Failure("the old list could not be kept beside the file while it is written in place (" +
                  ErrorText(error) + "): the file was left as it was");
  };
  if (!copy.file) fail(GetLastError());
  const std::string header = OldListHeader(target, append);
  copy.header = header.size();
  if (!WriteWhole(copy.file.get(), header.data(), header.size()) ||
      (!append && !CopyAt(target.lock.get(), 0, copy.file.get(), copy.header, copy.size)) ||
      !FlushFileBuffers(copy.file.get())) {
    fail(GetLastError());
  }
  return copy;
}

// Puts the old list back into `file` and removes the copy; false where that failed
// (the copy then stays, for the next writer).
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

// Puts back the old list that a writer which died part-way left beside the target,
// if there is one; throws where a copy is there but cannot be put back.
void PutBackLeftOldList(const Target& target) {
  OldListCopy left;
  left.path = OldListCopyPath(target);
  left.file =
      Handle(CreateFileW(left.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!left.file) return;  // the usual case: nobody died here
  const auto cannot = [&](const std::string& why) {
    throw Failure("a writer that stopped part-way left the old list of \"" +
                  EscapedName(win32::Narrow(target.path)) + "\" in \"" +
                  EscapedName(win32::Narrow(left.path)) + "\", and it cannot be put back (" + why +
                  "): put it back or remove it, then try again");
  };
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
  if (std::sscanf(line, "corvane old list %lu %lu %lu %llu %15s%n", &volume, &high, &low, &size,
                  kind, &header) != 5 ||
      static_cast<DWORD>(header) >= got || line[header] != '\n' ||
      volume != target.info.dwVolumeSerialNumber || high != target.info.nFileIndexHigh ||
      low != target.info.nFileIndexLow ||
      (std::strcmp(kind, "append") != 0 && std::strcmp(kind, "replace") != 0)) {
    cannot("it is not a copy of this file");
  }
  left.append = std::strcmp(kind, "append") == 0;
  left.size = size;
  left.header = static_cast<unsigned long long>(header) + 1;
  LARGE_INTEGER copySize{};
  if (!GetFileSizeEx(left.file.get(), &copySize)) cannot(ErrorText(GetLastError()));
  if (!left.append && static_cast<unsigned long long>(copySize.QuadPart) != left.header + size) {
    // Cut short while it was made: its writer died before it touched the list.
    left.file.Reset();
    if (!DeleteFileW(left.path.c_str())) cannot(ErrorText(GetLastError()));
    return;
  }
  const Handle file(CreateFileW(target.path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || !PutBack(left, file.get())) cannot(ErrorText(GetLastError()));
}

// A list written into the target itself, where a new file cannot take its place
// unchanged (the file has other names: hard links). The old bytes are kept first and
// put back on any failure; the lock keeps other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, HANDLE file, bool append, OldListCopy copy, LastByte last)
      : BufferedListFile(file),
        target_(std::move(target)),
        append_(append),
        copy_(std::move(copy)),
        last_(last) {}

  ~InPlaceListFile() override {
    if (file_ != INVALID_HANDLE_VALUE) RollBack();
  }

  void Commit() override {
    try {
      Flush();
      if (append_ && !wrote()) {
        RollBack();  // nothing changed: the copy goes
        return;
      }
      if (!append_ && !SetEndOfFile(file_)) Fail(GetLastError());
      if (!FlushFileBuffers(file_)) Fail(GetLastError());
      // The new list is on the disk: the old one's copy goes, before the locks do.
      copy_.file.Reset();
      if (!DeleteFileW(copy_.path.c_str())) Fail(GetLastError());
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    CloseFile();  // the data is on the disk: nothing left to report
    Unlock(target_.lock);
    target_.writer.Reset();
  }

  LastByte OldLastByte() const override { return last_; }

 private:
  // The old list back from its copy; should that fail, the copy stays and the next
  // writer puts it back.
  void RollBack() {
    PutBack(copy_, file_);
    CloseFile();
    Unlock(target_.lock);
    target_.writer.Reset();
  }

  Target target_;
  bool append_;
  OldListCopy copy_;
  LastByte last_;
};

// A new file of ours beside the target, not shared while it is written. Returns the
// error, or ERROR_SUCCESS.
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

ListFile::LastByte ReadLastByte(const Target& target) {
  char byte = 0;
  if (!target.readable || target.size == 0 ||
      !ReadAt(target.lock.get(), target.size - 1, &byte, 1)) {
    return ListFile::LastByte::None;
  }
  return byte == '\n'   ? ListFile::LastByte::LineFeed
         : byte == '\r' ? ListFile::LastByte::CarriageReturn
         : byte == '\0' ? ListFile::LastByte::Nul
                        : ListFile::LastByte::Other;
}

std::unique_ptr<ListFile> OpenRegular(Target target, bool append) {
  if (!target.lock) {
    // A replace of a file that is not there yet.
    HANDLE temp = INVALID_HANDLE_VALUE;
    std::wstring tempPath;
    if (const DWORD error = CreateTemp(target.path, temp, tempPath))
      throw Failure(ErrorText(error));
    return std::make_unique<ReplacingListFile>(std::move(target), temp, std::move(tempPath), false,
                                               ListFile::LastByte::None);
  }
  const ListFile::LastByte last = append ? ReadLastByte(target) : ListFile::LastByte::None;
  // Other names of the file (hard links) would keep the old list after a replace; an
  // append needs the old bytes to copy.
  if (target.info.nNumberOfLinks <= 1 && (!append || target.readable || target.size == 0)) {
    HANDLE temp = INVALID_HANDLE_VALUE;
    std::wstring tempPath;
    if (const DWORD error = CreateTemp(target.path, temp, tempPath)) {
      throw Failure(ErrorText(error));
    }
    if (append) {
      std::string buffer(1 << 20, '\0');
      for (unsigned long long at = 0; at < target.size;) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<unsigned long long>(buffer.size(), target.size - at));
        if (!ReadAt(target.lock.get(), at, buffer.data(), chunk) ||
            !WriteWhole(temp, buffer.data(), chunk)) {
          const DWORD error = GetLastError();
          CloseHandle(temp);
          DeleteFileW(tempPath.c_str());
          throw Failure(ErrorText(error));
        }
        at += chunk;
      }
    }
    return std::make_unique<ReplacingListFile>(std::move(target), temp, std::move(tempPath), append,
                                               last);
  }
  // In place: the old list is kept on the disk before the first byte changes; a
  // replace must be able to read it for that.
  if (!append && !target.readable) throw Failure(ErrorText(ERROR_ACCESS_DENIED));
  OldListCopy copy = KeepOldList(target, append);
  const HANDLE file = CreateFileW(target.path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER start{};
  start.QuadPart = append ? static_cast<LONGLONG>(target.size) : 0;
  if (file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    copy.file.Reset();
    DeleteFileW(copy.path.c_str());
    throw Failure(ErrorText(error));
  }
  return std::make_unique<InPlaceListFile>(std::move(target), file, append, std::move(copy), last);
}

class SystemListFiles : public ListFileSystem {
 public:
  explicit SystemListFiles(std::chrono::milliseconds lockWait) : lockWait_(lockWait) {}

  std::unique_ptr<ListFile> Open(const std::string& utf8Path, Mode mode) override {
    const std::wstring path = win32::Widen(utf8Path);
    Handle writer;
    bool writerTaken = false;
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) throw Failure(ErrorText(ERROR_SHARING_VIOLATION));  // keeps changing
      Target target;
      target.path = path;
      target.wait = lockWait_;
      // The existing file, opened as it will be written: a read-only file, a folder
      // or a file that another program keeps from writers fails here, before anything
      // is touched. Other writers of the list, which share everything, are waited for
      // below.
      const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
      HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        return std::make_unique<DirectListFile>(file);
      }
      if (!writerTaken &&
          (file != INVALID_HANDLE_VALUE || GetLastError() == ERROR_FILE_NOT_FOUND)) {
        // A list on a disk: its writers' lock first, then a fresh look at the list,
        // which no other writer is in the middle of now.
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        writer = TakeWriterLock(path, lockWait_);
        writerTaken = true;
        continue;
      }
      if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        // The lock's handle: for reading, so that an append can copy the old bytes.
        target.lock = Handle(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        target.readable = static_cast<bool>(target.lock);
        if (!target.lock && GetLastError() == ERROR_ACCESS_DENIED) {
          target.lock = Handle(CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!target.lock) {
          if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;  // gone meanwhile
          ThrowLastError();
        }
      } else {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) ThrowLastError();
        if (mode == Mode::Output) {
          target.writer = std::move(writer);
          return OpenRegular(std::move(target), false);
        }
        // A new file for appending: made here and locked, so that other writers wait.
        target.lock = Handle(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target.lock) {
          if (GetLastError() == ERROR_FILE_EXISTS) continue;  // made by another meanwhile
          ThrowLastError();
        }
        target.readable = true;
        target.created = true;
      }
      Lock(target.lock.get(), path, lockWait_);
      // Locked: the path must still name this file, or another writer has put a new
      // one in its place meanwhile, and that one is the target now.
      LARGE_INTEGER size{};
      if (!GetFileInformationByHandle(target.lock.get(), &target.info) ||
          !GetFileSizeEx(target.lock.get(), &size)) {
        ThrowLastError();
      }
      if (!NamesFile(path, target.info)) continue;
      // A writer that died part-way through an in-place write left the old list
      // beside the file: it goes back first.
      PutBackLeftOldList(target);
      if (!GetFileSizeEx(target.lock.get(), &size)) ThrowLastError();
      target.size = static_cast<unsigned long long>(size.QuadPart);
      target.writer = std::move(writer);
      return OpenRegular(std::move(target), mode == Mode::Append);
    }
  }

 private:
  std::chrono::milliseconds lockWait_;
};

}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles(std::chrono::milliseconds lockWait) {
  return std::make_unique<SystemListFiles>(lockWait);
}

std::unique_ptr<ListFile> MakeStandardOutputListFile() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE) ThrowLastError();
  if (output == nullptr) throw Failure(ErrorText(ERROR_INVALID_HANDLE));
  // A handle of our own, so that committing closes ours and not the process's.
  HANDLE own = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), output, GetCurrentProcess(), &own, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    ThrowLastError();
  }
  if (win32::ConsoleListFile::IsConsole(own)) return std::make_unique<win32::ConsoleListFile>(own);
  return std::make_unique<DirectListFile>(own);
}

void IgnoreWriteSignals() {
  // Windows has no SIGPIPE: a write to a closed pipe fails with ERROR_NO_DATA.
}

}  // namespace corvane::platform
