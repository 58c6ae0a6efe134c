// SPDX-License-Identifier: MIT
#include "win32ui/console.h"

#include "win32ui/native.h"

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

#include "win32ui/text.h"

namespace corvane::win32ui {

namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return Usable(handle) && GetConsoleMode(handle, &mode);
}

// The length of the longest start of text that ends on a whole UTF-8 sequence.
std::size_t WholeSequences(std::string_view text) {
  std::size_t end = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end = text.size() - back;
    break;
  }
  return end;
}

// One of the standard streams of the command line, whose text is UTF-8.
class StandardBuffer : public std::streambuf {
 public:
  explicit StandardBuffer(DWORD which) : which_(which) {}

 protected:
  int_type overflow(int_type character) override {
    if (character == traits_type::eof()) return traits_type::not_eof(character);
    pending_.push_back(traits_type::to_char_type(character));
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    const std::size_t whole = WholeSequences(pending_);
    const bool written = WriteStandardText(GetStdHandle(which_), pending_.substr(0, whole));
    pending_.erase(0, whole);
    return written ? 0 : -1;
  }

 private:
  DWORD which_;
  std::string pending_;
};

}  // namespace

bool WriteStandardText(HANDLE handle, std::string_view utf8) {
  if (utf8.empty()) return true;
  if (!Usable(handle)) return false;
  std::wstring text;
  for (wchar_t character : Wide(utf8)) {
    if (character == L'\n') text.push_back(L'\r');
    text.push_back(character);
  }
  if (IsConsole(handle)) {
    // The console shows UTF-16 as it is, whatever its code page.
    for (std::size_t done = 0; done < text.size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
      if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }
  // A file or a pipe: the ANSI code page, as the names on standard output. A
  // character that it cannot hold shows as its default character; the look-alikes
  // that Windows would silently put in its place are left out.
  const UINT codePage = GetACP();
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 65536));
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

void ConnectToParentConsole() {
  const bool output = Usable(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool error = Usable(GetStdHandle(STD_ERROR_HANDLE));
  if ((!output || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    // Only the streams that were not redirected go to the console.
    for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
      if (Usable(GetStdHandle(which))) continue;
      HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
      if (Usable(console)) SetStdHandle(which, console);
    }
  }
  // The console's code page is left as the user set it: the messages and the list's
  // names reach a console as UTF-16 (WriteConsoleW), whatever its code page.
  // Never destroyed: the streams are flushed at exit, after the statics of this
  // file are gone.
  static auto* const out = new StandardBuffer(STD_OUTPUT_HANDLE);
  static auto* const err = new StandardBuffer(STD_ERROR_HANDLE);
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
}

}  // namespace corvane::win32ui
