// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "platform/os.h"
#include "platform/temp_name.h"
#include "platform/win32/buffered_list_file.h"
#include "platform/win32/console_list_file.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace corvane::platform {
namespace {

using win32::BufferedListFile;
using win32::DirectListFile;
using win32::ErrorText;

[[noreturn]] void ThrowLastError() {
  throw Failure(ErrorText(GetLastError()));
}

// A temporary name (platform/temp_name.h) from the system's random numbers.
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

bool Lock(HANDLE file) {
  OVERLAPPED place = LockPlace();
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place) != 0;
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
  Handle lock;  // for reading where the file allows it; none for a file not there yet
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
    if (target_.lock &&
        ReplaceFileW(target_.path.c_str(), tempPath_.c_str(), nullptr, 0, nullptr, nullptr)) {
      return;
    }
    if (!MoveFileExW(tempPath_.c_str(), target_.path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail(GetLastError());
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
  }

  Target target_;
  std::wstring tempPath_;
  bool append_;
  LastByte last_;
};

// A list written into the target itself, where a new file cannot take its place
// unchanged (the file has other names: hard links). The old bytes are kept first and
// put back on any failure; the lock keeps other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, HANDLE file, bool append, std::string oldBytes, LastByte last)
      : BufferedListFile(file),
        target_(std::move(target)),
        append_(append),
        oldBytes_(std::move(oldBytes)),
        last_(last) {}

  ~InPlaceListFile() override {
    if (file_ != INVALID_HANDLE_VALUE) RollBack();
  }

  void Commit() override {
    try {
      Flush();
      if (append_ && !wrote()) {
        CloseFile();
        Unlock(target_.lock);
        return;
      }
      if (!append_ && !SetEndOfFile(file_)) Fail(GetLastError());
      if (!FlushFileBuffers(file_)) Fail(GetLastError());
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    CloseFile();  // the data is on the disk: nothing left to report
    Unlock(target_.lock);
  }

  LastByte OldLastByte() const override { return last_; }

 private:
  // Best effort: nothing better is left.
  void RollBack() {
    LARGE_INTEGER start{};
    LARGE_INTEGER oldSize{};
    oldSize.QuadPart = static_cast<LONGLONG>(target_.size);
    const bool back = append_ || (SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) &&
                                  WriteWhole(file_, oldBytes_.data(), oldBytes_.size()));
    if (back && SetFilePointerEx(file_, oldSize, nullptr, FILE_BEGIN) && SetEndOfFile(file_)) {
      FlushFileBuffers(file_);
    }
    CloseFile();
    Unlock(target_.lock);
  }

  Target target_;
  bool append_;
  std::string oldBytes_;  // a replace's copy of the old list
  LastByte last_;
};

[[noreturn]] void ThrowAndClose(HANDLE file) {
  const DWORD error = GetLastError();
  CloseHandle(file);
  throw Failure(ErrorText(error));
}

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
  // In place: a replace keeps the old bytes aside first; an append leaves them.
  std::string oldBytes;
  if (!append) {
    if (!target.readable) throw Failure(ErrorText(ERROR_ACCESS_DENIED));
    oldBytes.resize(static_cast<std::size_t>(target.size));
    if (!ReadAt(target.lock.get(), 0, oldBytes.data(), static_cast<DWORD>(oldBytes.size()))) {
      ThrowLastError();
    }
  }
  const HANDLE file = CreateFileW(target.path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError();
  LARGE_INTEGER start{};
  start.QuadPart = append ? static_cast<LONGLONG>(target.size) : 0;
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) ThrowAndClose(file);
  return std::make_unique<InPlaceListFile>(std::move(target), file, append, std::move(oldBytes),
                                           last);
}

class SystemListFiles : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& utf8Path, Mode mode) override {
    const std::wstring path = win32::Widen(utf8Path);
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) throw Failure(ErrorText(ERROR_SHARING_VIOLATION));  // keeps changing
      Target target;
      target.path = path;
      // The existing file, opened as it will be written: a read-only file, a folder
      // or a file that another program keeps from writers fails here, before anything
      // is touched. Other writers of the list, which share everything, are waited for
      // below.
      const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
      HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        if (GetFileType(file) != FILE_TYPE_DISK) return std::make_unique<DirectListFile>(file);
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
        if (mode == Mode::Output) return OpenRegular(std::move(target), false);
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
      if (!Lock(target.lock.get())) ThrowLastError();
      // Locked: the path must still name this file, or another writer has put a new
      // one in its place meanwhile, and that one is the target now.
      LARGE_INTEGER size{};
      if (!GetFileInformationByHandle(target.lock.get(), &target.info) ||
          !GetFileSizeEx(target.lock.get(), &size)) {
        ThrowLastError();
      }
      if (!NamesFile(path, target.info)) continue;
      target.size = static_cast<unsigned long long>(size.QuadPart);
      return OpenRegular(std::move(target), mode == Mode::Append);
    }
  }
};

}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles() {
  return std::make_unique<SystemListFiles>();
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
