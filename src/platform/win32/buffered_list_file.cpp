// SPDX-License-Identifier: MIT
#include "platform/win32/buffered_list_file.h"

#include <algorithm>
#include <utility>

#include "controls/failure.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {
namespace {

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

}  // namespace

void BufferedListFile::Write(std::string_view text) {
  if (failure_) throw Failure(*failure_);
  try {
    AppendInCodePage(text, codePage_, buffer_);
  } catch (const Failure& failure) {
    failure_ = failure.description();
    throw;
  }
  if (buffer_.size() >= kBufferSize) Flush();
}

void BufferedListFile::WriteLine(std::string_view name) {
  Write(name);
  buffer_ += "\r\n";
}

void BufferedListFile::Flush() {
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
    wrote_ = true;
  }
  buffer_.clear();
}

void BufferedListFile::Fail(DWORD error) {
  failure_ = ErrorText(error);
  throw Failure(*failure_);
}

bool BufferedListFile::CloseFile() {
  if (file_ == INVALID_HANDLE_VALUE) return true;
  return CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE)) != 0;
}

DirectListFile::~DirectListFile() {
  try {
    if (file_ != INVALID_HANDLE_VALUE) Flush();
  } catch (const Failure&) {
  }
}

void DirectListFile::Commit() {
  Flush();
  if (!CloseFile()) Fail(GetLastError());
}

}  // namespace corvane::platform::win32
