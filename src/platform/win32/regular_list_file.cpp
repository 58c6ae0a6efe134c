// SPDX-License-Identifier: MIT
#include "platform/win32/regular_list_file.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "controls/failure.h"
#include "platform/win32/error_text.h"
#include "platform/win32/old_file.h"
#include "platform/win32/target_lock.h"

namespace corvane::platform::win32 {
namespace {

// Once the list has taken the target's place, a failure cannot bring the old one back.
[[noreturn]] void ThrowAfterReplace(DWORD error) {
  throw Failure("the new list is in place but may not be on the disk yet: " + ErrorText(error));
}

}  // namespace

ReplacingListFile::ReplacingListFile(Target target, HANDLE temp, std::wstring tempPath, bool append,
                                     LastByte last)
    : BufferedListFile(temp),
      target_(std::move(target)),
      tempPath_(std::move(tempPath)),
      append_(append),
      last_(last) {}

ReplacingListFile::~ReplacingListFile() {
  if (file_ != INVALID_HANDLE_VALUE) RollBack();
}

void ReplacingListFile::Commit() {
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

// The old file's attributes (hidden, say) and creation time, given here as well:
// Wine's ReplaceFileW keeps neither, and MoveFileExW never does.
void ReplacingListFile::GiveAttributes() {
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

void ReplacingListFile::PutInPlace() {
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
void ReplacingListFile::TakeNewPlace() {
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
      file = Handle(CreateFileW(target_.path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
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

void ReplacingListFile::RemoveTemp() {
  CloseFile();
  DeleteFileW(tempPath_.c_str());
}

void ReplacingListFile::RollBack() {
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

InPlaceListFile::InPlaceListFile(Target target, HANDLE file, bool append, OldListCopy copy,
                                 LastByte last)
    : BufferedListFile(file),
      target_(std::move(target)),
      append_(append),
      copy_(std::move(copy)),
      last_(last) {}

InPlaceListFile::~InPlaceListFile() {
  if (file_ != INVALID_HANDLE_VALUE) RollBack();
}

void InPlaceListFile::Commit() {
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

// The old list back from its copy; should that fail, the copy stays and the next
// writer puts it back.
void InPlaceListFile::RollBack() {
  PutBack(copy_, file_);
  CloseFile();
  Unlock(target_.lock);
  target_.writer.Reset();
}

}  // namespace corvane::platform::win32
