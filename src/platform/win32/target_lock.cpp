// SPDX-License-Identifier: MIT
#include "platform/win32/target_lock.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "controls/failure.h"
#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {
namespace {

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

}  // namespace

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

}  // namespace corvane::platform::win32
