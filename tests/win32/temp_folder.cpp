// SPDX-License-Identifier: MIT
#include "temp_folder.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "platform/win32/wide_text.h"

namespace corvane::testing {
namespace {

using platform::win32::Narrow;
using platform::win32::Widen;

// Turns a failed Win32 call into a runtime_error carrying the call's name and GetLastError's code,
// so it must run before any other call can change that code.
void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + " failed: " + std::to_string(GetLastError()));
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  // GetTempPathW answers with a trailing backslash, so the folder name below is appended directly;
  // a result of 0 means failure.
  Check(GetTempPathW(MAX_PATH + 1, base) != 0, "GetTempPathW");
  // Each name is made of the process id, the tick count and the attempt number, as in
  // corvane-test-1234-5678-0. A name that already exists moves on to attempt 1, 2 and so on. Any
  // other error throws.
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring candidate =
        std::wstring(base) + L"corvane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = Narrow(candidate);
      return;
    }
    Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
  }
}

// Attributes are reset to normal first so that remove_all can delete read-only entries. Errors go
// into error, so the destructor never throws.
TempFolder::~TempFolder() {
  const std::filesystem::path root(Widen(path_));
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(root, error);
}

void TempFolder::AddFile(const std::string& name, const std::string& bytes,
                         unsigned long attributes) const {
  const std::wstring path = Widen(*this / name);
  // CREATE_ALWAYS empties an existing file of the same name.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
  DWORD written = 0;
  // A short write counts as a failure. The handle is closed before Check can throw, so it never
  // leaks.
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  CloseHandle(file);
  Check(ok, "WriteFile");
  // Attributes are set only after the bytes are written, because a read-only file could not be
  // opened for writing.
  if (attributes != 0) Check(SetFileAttributesW(path.c_str(), attributes), "SetFileAttributesW");
}

void TempFolder::AddFolder(const std::string& name, unsigned long attributes) const {
  const std::wstring path = Widen(*this / name);
  Check(CreateDirectoryW(path.c_str(), nullptr), "CreateDirectoryW");
  if (attributes != 0) {
    // The directory flag is always kept alongside the requested attributes.
    Check(SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_DIRECTORY),
          "SetFileAttributesW");
  }
}

std::string TempFolder::Read(const std::string& name) const {
  const HANDLE file = CreateFileW(Widen(*this / name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

}  // namespace corvane::testing
