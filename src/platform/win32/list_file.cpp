// SPDX-License-Identifier: MIT
// The system's list files: a device, a pipe or the console written directly, or a
// file on a disk through its writers' locks, and which writer takes it.
#include "controls/failure.h"
#include "platform/system_list_files.h"
#include "platform/win32/buffered_list_file.h"
#include "platform/win32/console_list_file.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handle.h"
#include "platform/win32/old_file.h"
#include "platform/win32/old_list_backup.h"
#include "platform/win32/regular_list_file.h"
#include "platform/win32/target_lock.h"
#include "platform/win32/temp_file.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace corvane::platform {
namespace {

using win32::CreateTemp;
using win32::DirectListFile;
using win32::ErrorText;
using win32::Handle;
using win32::InPlaceListFile;
using win32::KeepOldList;
using win32::Lock;
using win32::NamesFile;
using win32::OldListCopy;
using win32::PutBackLeftOldList;
using win32::ReadAt;
using win32::ReplacingListFile;
using win32::TakeWriterLock;
using win32::Target;
using win32::ThrowLastError;
using win32::WriteWhole;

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
  OldListCopy copy = KeepOldList(target.path, target.lock.get(), target.info, target.size, append);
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
      PutBackLeftOldList(path, target.info);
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
