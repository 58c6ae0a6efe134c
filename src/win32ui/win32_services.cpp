// SPDX-License-Identifier: MIT
#include "win32ui/win32_services.h"

#include <commdlg.h>

#include <string>
#include <vector>

#include "controls/failure.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"
#include "shared/title.h"
#include "win32ui/text.h"

namespace corvane::win32ui {

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The longest path the dialog may return, in UTF-16 units.
constexpr std::size_t kPathUnits = 32768;

// The dialog's library, and the printing and shell libraries it brings, load at the
// first Save As rather than at start: several megabytes a session that never saves
// does not need. Only from the system folder.
struct SaveDialogLibrary {
  using Show = BOOL(WINAPI*)(OPENFILENAMEW*);
  using Error = DWORD(WINAPI*)();
  Show show = nullptr;
  Error error = nullptr;

  static const SaveDialogLibrary& Get() {
    static const SaveDialogLibrary library = [] {
      SaveDialogLibrary loaded;
      HMODULE module = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
      if (!module) {
        // A Windows 7 without update KB2533623 knows no search flags: the full path
        // into the system folder keeps the same promise there.
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
          module = LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
        }
      }
      if (module) {
        loaded.show = reinterpret_cast<Show>(
            reinterpret_cast<void*>(GetProcAddress(module, "GetSaveFileNameW")));
        loaded.error = reinterpret_cast<Error>(
            reinterpret_cast<void*>(GetProcAddress(module, "CommDlgExtendedError")));
      }
      return loaded;
    }();
    return library;
  }
};

}  // namespace

Win32CommonDialog::Win32CommonDialog(HWND owner, std::string filter, std::string defaultExt,
                                     std::string fileName)
    : owner_(owner),
      filter_(std::move(filter)),
      defaultExt_(std::move(defaultExt)),
      fileName_(std::move(fileName)) {}

std::wstring Win32CommonDialog::SystemFilter(const std::string& filter) {
  std::wstring out;
  std::size_t start = 0;
  int part = 0;
  while (start <= filter.size()) {
    std::size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    // Descriptions are shown as stored; patterns lose the blanks around them. A
    // pattern picks the files the dialog shows: one that is not UTF-8 is refused.
    const std::string_view piece(filter.data() + start, bar - start);
    out += part % 2 == 0 ? Wide(piece) : platform::win32::Widen(Trimmed(piece));
    out += L'\0';
    ++part;
    start = bar + 1;
  }
  out += L'\0';
  return out;
}

DWORD Win32CommonDialog::SystemFlags(int flags) {
  DWORD system = OFN_EXPLORER;
  if (flags & cdlOFNOverwritePrompt) system |= OFN_OVERWRITEPROMPT;
  if (flags & cdlOFNNoChangeDir) system |= OFN_NOCHANGEDIR;
  return system;
}

namespace {

bool IsExistingFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void Win32CommonDialog::ShowSave() {
  // The dialog acts on these names: bytes that are not UTF-8 fail here, before it
  // shows, as its own failures do, rather than reaching it as some other name.
  const std::wstring filter = SystemFilter(filter_);
  const std::wstring defaultExt = platform::win32::Widen(defaultExt_);
  std::vector<wchar_t> file(kPathUnits, L'\0');
  const std::wstring start = platform::win32::Widen(fileName_);
  start.copy(file.data(), std::min(start.size(), kPathUnits - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = defaultExt.c_str();
  dialog.Flags = SystemFlags(flags_);
  // The system's question says "replace", which is wrong where the names are added
  // to the end, and its words cannot be changed: the program asks its own after it.
  const bool askOurselves = (dialog.Flags & OFN_OVERWRITEPROMPT) && ExistingFileQuestion;
  if (askOurselves) dialog.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
  const SaveDialogLibrary& library = SaveDialogLibrary::Get();
  if (!library.show || !library.error) {
    throw Failure(platform::win32::ErrorText(GetLastError()));
  }
  for (;;) {
    if (!library.show(&dialog)) {
      const DWORD error = library.error();
      if (error == 0) {
        if (cancelError_) throw Failure("Cancel was selected.");
        return;
      }
      throw Failure("The Save As dialog failed (" + std::to_string(error) + ")");
    }
    const std::wstring chosen(file.data());
    if (!askOurselves || !IsExistingFile(chosen)) break;
    // Named as the system's question names it: the file's name, without its folder.
    const std::wstring name = chosen.substr(chosen.find_last_of(L"\\/") + 1);
    const std::wstring question = Wide(ExistingFileQuestion(Utf8(name)));
    if (MessageBoxW(owner_, question.c_str(), Wide(kAppTitle).c_str(), MB_YESNO | MB_ICONWARNING) ==
        IDYES) {
      break;
    }
    // No: back to the dialog, at the same file.
  }
  fileName_ = Utf8(file.data());
}

void Win32MessageBox::Show(const std::string& text, const std::string& title) {
  HWND owner = GetActiveWindow();
  MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK);
}

namespace {

float TwipsPerPixel() {
  using GetDpiForSystemFn = UINT(WINAPI*)();
  static const auto getDpi = reinterpret_cast<GetDpiForSystemFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
  UINT dpi = getDpi ? getDpi() : 0;
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
  }
  if (dpi == 0) dpi = 96;
  return 1440.0f / static_cast<float>(dpi);
}

}  // namespace

float Win32Screen::TwipsPerPixelX() const {
  return TwipsPerPixel();
}

float Win32Screen::TwipsPerPixelY() const {
  return TwipsPerPixel();
}

}  // namespace corvane::win32ui
