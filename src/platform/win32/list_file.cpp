// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace corvane::platform {
namespace {

using win32::ErrorText;

[[noreturn]] void ThrowLastError() {
  throw Failure(ErrorText(GetLastError()));
}

[[noreturn]] void ThrowNotInCodePage(std::string_view text) {
  // The writer hands over a name with or without its line end; the message names
  // the name only.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  throw Failure("the name " + std::string(text) + " cannot be written in the system code page");
}

// Names are written in the ANSI code page. A character that the code page cannot
// hold fails the write: without WC_NO_BEST_FIT_CHARS Windows would quietly write a
// look-alike (A for Ā) or "?", a name that does not exist.
void AppendInCodePage(std::string_view text, unsigned codePage, std::string& out) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.append(text);  // the same bytes in every ANSI code page
    return;
  }
  std::wstring wide;
  try {
    wide = win32::Widen(text);
  } catch (const Failure&) {
    ThrowNotInCodePage(text);
  }
  const int size = static_cast<int>(wide.size());
  // With UTF-8 as the ANSI code page, Windows refuses the best-fit flag and a
  // default character; only unpaired surrogates can fail there.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length == 0 || usedDefault) ThrowNotInCodePage(text);
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  if (WideCharToMultiByte(codePage, flags, wide.data(), size, out.data() + start, length, nullptr,
                          usedDefaultOut) != length ||
      usedDefault) {
    out.resize(start);
    ThrowNotInCodePage(text);
  }
}

// Temporary files of a replace sit beside the target under this recognisable name,
// so that those left by a killed run can be found and cleared.
constexpr std::wstring_view kTempPrefix = L".corvane-";
constexpr std::wstring_view kTempSuffix = L".tmp";
constexpr std::size_t kTempRandomDigits = 16;

bool IsTempName(std::wstring_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomDigits + kTempSuffix.size() ||
      !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
    return false;
  }
  for (wchar_t c : name.substr(kTempPrefix.size(), kTempRandomDigits)) {
    if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
  }
  return true;
}

std::wstring RandomTempName() {
  // The C runtime's random device draws from the system's cryptographic generator.
  static std::random_device random;
  std::wstring name(kTempPrefix);
  for (std::size_t i = 0; i < kTempRandomDigits; i += 8) {
    const unsigned value = random();
    for (int shift = 28; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(value >> shift) & 15];
  }
  name += kTempSuffix;
  return name;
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
  const HANDLE search = FindFirstFileW((folder + L".corvane-*.tmp").c_str(), &found);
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

// Writes gather in a buffer, converted to the code page as they come. The first
// failure sticks: a file that failed once never commits.
class BufferedListFile : public ListFile {
 public:
  explicit BufferedListFile(HANDLE file) : file_(file), codePage_(GetACP()) {}
  BufferedListFile(const BufferedListFile&) = delete;
  BufferedListFile& operator=(const BufferedListFile&) = delete;
  ~BufferedListFile() override { CloseFile(); }

  void Write(std::string_view text) override {
    if (failure_) throw Failure(*failure_);
    try {
      AppendInCodePage(text, codePage_, buffer_);
    } catch (const Failure& failure) {
      failure_ = failure.description();
      throw;
    }
    if (buffer_.size() >= kBufferSize) Flush();
  }

  void WriteLine(std::string_view name) override {
    Write(name);
    buffer_ += "\r\n";
  }

  LastByte OldLastByte() const override { return LastByte::None; }
  bool RollsBack() const override { return true; }

 protected:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Writes out the buffer; throws the first failure, now or from before.
  void Flush() {
    if (failure_) throw Failure(*failure_);
    if (file_ == INVALID_HANDLE_VALUE) Fail(ERROR_INVALID_HANDLE);
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_, rest.data(), chunk, &written, nullptr) || written == 0) {
        const DWORD error =
            written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
        buffer_.clear();
        Fail(error);
      }
      rest.remove_prefix(written);
    }
    buffer_.clear();
  }

  [[noreturn]] void Fail(DWORD error) {
    failure_ = ErrorText(error);
    throw Failure(*failure_);
  }

  bool CloseFile() {
    if (file_ == INVALID_HANDLE_VALUE) return true;
    return CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE)) != 0;
  }

  HANDLE file_;

 private:
  unsigned codePage_;
  std::string buffer_;
  std::optional<std::string> failure_;
};

// A device such as NUL, a pipe, a console or standard output: written as it goes,
// nothing to roll back.
class DirectListFile final : public BufferedListFile {
 public:
  using BufferedListFile::BufferedListFile;
  bool RollsBack() const override { return false; }
  ~DirectListFile() override {
    try {
      if (file_ != INVALID_HANDLE_VALUE) Flush();
    } catch (const Failure&) {
    }
  }

  void Commit() override {
    Flush();
    if (!CloseFile()) Fail(GetLastError());
  }
};

// Appending to a file on a disk: on failure the file is cut back to the size it had,
// or deleted when this write created it.
class AppendListFile final : public BufferedListFile {
 public:
  AppendListFile(HANDLE file, std::wstring path, bool created, LARGE_INTEGER oldSize, LastByte last)
      : BufferedListFile(file),
        path_(std::move(path)),
        created_(created),
        oldSize_(oldSize),
        last_(last) {}

  ~AppendListFile() override {
    if (file_ != INVALID_HANDLE_VALUE) RollBack();
  }

  void Commit() override {
    try {
      Flush();
      if (!FlushFileBuffers(file_)) Fail(GetLastError());
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    CloseFile();  // the data is on the disk: nothing left to report
  }

  LastByte OldLastByte() const override { return last_; }

 private:
  void RollBack() {
    if (created_) {
      CloseFile();
      DeleteFileW(path_.c_str());
      return;
    }
    if (SetFilePointerEx(file_, oldSize_, nullptr, FILE_BEGIN) && SetEndOfFile(file_)) {
      FlushFileBuffers(file_);
    }
    CloseFile();
  }

  std::wstring path_;
  bool created_;
  LARGE_INTEGER oldSize_;
  LastByte last_;
};

// Replacing a file on a disk: the list goes into a temporary file beside it, which
// takes the target's place only once it is whole and on the disk.
class ReplaceListFile final : public BufferedListFile {
 public:
  ReplaceListFile(HANDLE file, std::wstring tempPath, std::wstring path)
      : BufferedListFile(file), tempPath_(std::move(tempPath)), path_(std::move(path)) {}

  ~ReplaceListFile() override {
    if (file_ != INVALID_HANDLE_VALUE) RollBack();
  }

  void Commit() override {
    try {
      Flush();
      if (!FlushFileBuffers(file_)) Fail(GetLastError());
      if (!CloseFile()) Fail(GetLastError());
      // Write-through: the call returns once the move itself is on the disk.
      if (!MoveFileExW(tempPath_.c_str(), path_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(GetLastError());
      }
    } catch (const Failure&) {
      RollBack();
      throw;
    }
  }

 private:
  void RollBack() {
    CloseFile();
    DeleteFileW(tempPath_.c_str());
  }

  std::wstring tempPath_;
  std::wstring path_;
};

[[noreturn]] void ThrowAndClose(HANDLE file) {
  const DWORD error = GetLastError();
  CloseHandle(file);
  throw Failure(ErrorText(error));
}

std::unique_ptr<ListFile> OpenReplace(const std::wstring& path) {
  const std::wstring folder = FolderOf(path);
  ClearStaleTemps(folder);
  for (;;) {
    const std::wstring tempPath = folder + RandomTempName();
    // CREATE_NEW: nothing planted under that name is ever written into. No sharing
    // while it is written.
    const HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return std::make_unique<ReplaceListFile>(file, tempPath, path);
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      ThrowLastError();
    }
  }
}

std::unique_ptr<ListFile> OpenAppend(const std::wstring& path, HANDLE file, bool created,
                                     bool readable) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) ThrowAndClose(file);
  ListFile::LastByte last = ListFile::LastByte::None;
  if (readable && size.QuadPart > 0) {
    LARGE_INTEGER position{};
    position.QuadPart = size.QuadPart - 1;
    char byte = 0;
    DWORD read = 0;
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
        !ReadFile(file, &byte, 1, &read, nullptr)) {
      ThrowAndClose(file);
    }
    if (read == 1) {
      last = byte == '\n'   ? ListFile::LastByte::LineFeed
             : byte == '\r' ? ListFile::LastByte::CarriageReturn
                            : ListFile::LastByte::Other;
    }
  }
  if (!SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) ThrowAndClose(file);
  return std::make_unique<AppendListFile>(file, path, created, size, last);
}

class SystemListFiles : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& utf8Path, Mode mode) override {
    const std::wstring path = win32::Widen(utf8Path);
    for (int attempt = 0;; ++attempt) {
      // The existing file, opened as it will be written: a read-only file, a folder
      // or a file in use fails here, before anything is touched.
      bool readable = mode == Mode::Append;
      HANDLE file =
          CreateFileW(path.c_str(), GENERIC_WRITE | (readable ? GENERIC_READ : 0), FILE_SHARE_READ,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE && readable && GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;  // may be written but not read: no last byte to go by
        file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      }
      if (file != INVALID_HANDLE_VALUE) {
        if (GetFileType(file) != FILE_TYPE_DISK) return std::make_unique<DirectListFile>(file);
        if (mode == Mode::Append) return OpenAppend(path, file, false, readable);
        CloseHandle(file);
        return OpenReplace(path);
      }
      if (GetLastError() != ERROR_FILE_NOT_FOUND) ThrowLastError();
      if (mode == Mode::Output) return OpenReplace(path);
      // A new file for appending: created here, so that a failure deletes it again.
      file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) return OpenAppend(path, file, true, false);
      // Someone else created it meanwhile: open what is there now.
      if (GetLastError() != ERROR_FILE_EXISTS || attempt == 3) ThrowLastError();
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
  return std::make_unique<DirectListFile>(own);
}

void IgnoreBrokenPipes() {
  // Windows has no SIGPIPE: a write to a closed pipe fails with ERROR_NO_DATA.
}

}  // namespace corvane::platform
