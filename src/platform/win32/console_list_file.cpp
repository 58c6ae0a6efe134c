// SPDX-License-Identifier: MIT
#include "platform/win32/console_list_file.h"

#include <algorithm>
#include <utility>

#include "controls/failure.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

namespace corvane::platform::win32 {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}  // namespace

bool ConsoleListFile::IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

ConsoleListFile::~ConsoleListFile() {
  // Dropped without a commit: the console still shows what was written.
  try {
    Flush();
  } catch (const Failure&) {
  }
  CloseHandle(std::exchange(console_, INVALID_HANDLE_VALUE));
}

void ConsoleListFile::Write(std::string_view text) {
  // The writer hands over whole names and whole separators: a flush between two
  // pieces never cuts a character in two.
  pending_.append(text);
  if (pending_.size() >= kFlushAt) Flush();
}

void ConsoleListFile::WriteLine(std::string_view name) {
  pending_.append(name);
  pending_.append("\r\n");
  if (pending_.size() >= kFlushAt) Flush();
}

void ConsoleListFile::Flush() {
  if (pending_.empty()) return;
  const std::wstring text = Widen(pending_);
  pending_.clear();
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
    if (!WriteConsoleW(console_, text.data() + done, chunk, &written, nullptr) || written == 0) {
      throw Failure(ErrorText(GetLastError()));
    }
    done += written;
  }
}

void ConsoleListFile::Commit() {
  Flush();
}

}  // namespace corvane::platform::win32
