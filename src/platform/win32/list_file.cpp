#include "controls/failure.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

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

class SystemListFile : public ListFile {
 public:
  SystemListFile(HANDLE file, bool endsInsideLine)
      : file_(file), endsInsideLine_(endsInsideLine), codePage_(GetACP()) {}
  SystemListFile(const SystemListFile&) = delete;
  SystemListFile& operator=(const SystemListFile&) = delete;

  // A writer that stops on a failure keeps the lines it wrote before it.
  ~SystemListFile() override {
    if (file_ == INVALID_HANDLE_VALUE) return;
    try {
      Flush();
    } catch (const Failure&) {
    }
    CloseHandle(file_);
  }

  void Write(std::string_view text) override {
    if (file_ == INVALID_HANDLE_VALUE) throw Failure(ErrorText(ERROR_INVALID_HANDLE));
    AppendInCodePage(text, codePage_, buffer_);
    if (buffer_.size() >= kBufferSize) Flush();
  }

  void Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return;
    const HANDLE file = file_;
    try {
      Flush();
    } catch (const Failure&) {
      file_ = INVALID_HANDLE_VALUE;
      CloseHandle(file);
      throw;
    }
    file_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file)) ThrowLastError();
  }

  bool EndsInsideLine() const override { return endsInsideLine_; }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_, rest.data(), chunk, &written, nullptr) || written == 0) {
        const DWORD error =
            written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
        buffer_.clear();
        throw Failure(ErrorText(error));
      }
      rest.remove_prefix(written);
    }
    buffer_.clear();
  }

  HANDLE file_;
  bool endsInsideLine_;
  unsigned codePage_;
  std::string buffer_;
};

class SystemListFiles : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override {
    const std::wstring name = win32::Widen(path);
    if (mode == Mode::Output) {
      const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) ThrowLastError();
      return std::make_unique<SystemListFile>(file, false);
    }
    // Reading the last byte tells the writer whether the old content ends its line.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError();
    auto failed = [file] {
      const DWORD error = GetLastError();
      CloseHandle(file);
      throw Failure(ErrorText(error));
    };
    bool endsInsideLine = false;
    if (GetFileType(file) == FILE_TYPE_DISK) {  // not a device such as NUL
      LARGE_INTEGER size{};
      if (!GetFileSizeEx(file, &size)) failed();
      if (size.QuadPart > 0) {
        LARGE_INTEGER last{};
        last.QuadPart = -1;
        char byte = 0;
        DWORD read = 0;
        if (!SetFilePointerEx(file, last, nullptr, FILE_END) ||
            !ReadFile(file, &byte, 1, &read, nullptr)) {
          failed();
        }
        endsInsideLine = read == 1 && byte != '\n';
      }
      if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) failed();
    }
    return std::make_unique<SystemListFile>(file, endsInsideLine);
  }
};

}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles() {
  return std::make_unique<SystemListFiles>();
}

}  // namespace corvane::platform
