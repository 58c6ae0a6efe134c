// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "game/game_location.h"
#include "paths/ascii.h"
#include "platform/system_registry.h"
#include "platform/win32/error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace corvane::platform {
namespace {

using win32::ErrorText;

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// "HKLM\SOFTWARE\...\value": the game's installer is a 32-bit program, so a 64-bit
// build has to read the 32-bit view of the registry (KEY_WOW64_32KEY) to see what it
// wrote. Only that view is read: a key of the same name in the 64-bit view belongs
// to some other program.
class SystemRegistry : public RegistryReader {
 public:
  std::string RegRead(const std::string& name) override {
    const std::size_t rootEnd = name.find('\\');
    if (rootEnd == std::string::npos ||
        !(SameAscii(std::string_view(name).substr(0, rootEnd), "HKLM") ||
          SameAscii(std::string_view(name).substr(0, rootEnd), "HKEY_LOCAL_MACHINE"))) {
      throw Failure(ErrorText(ERROR_BAD_PATHNAME));
    }
    const std::size_t valueStart = name.rfind('\\') + 1;
    const std::wstring subkey =
        rootEnd + 1 < valueStart ? win32::Widen(name.substr(rootEnd + 1, valueStart - rootEnd - 2))
                                 : std::wstring();
    const std::wstring value = win32::Widen(name.substr(valueStart));

    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0,
                                   KEY_QUERY_VALUE | KEY_WOW64_32KEY, &opened);
    if (status != ERROR_SUCCESS) throw Failure(ErrorText(static_cast<DWORD>(status)));
    const KeyHandle key(opened);

    // REG_SZ, and REG_EXPAND_SZ expanded; a number comes back as the shell's RegRead
    // gives it, a Long in decimal text (ffffffff is -1). Any other type fails with
    // ERROR_UNSUPPORTED_TYPE. The value may grow between the two calls.
    DWORD bytes = 0;
    status =
        RegGetValueW(key.get(), nullptr, value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    if (status == ERROR_UNSUPPORTED_TYPE) {
      DWORD number = 0;
      DWORD size = sizeof number;
      if (RegGetValueW(key.get(), nullptr, value.c_str(), RRF_RT_REG_DWORD, nullptr, &number,
                       &size) == ERROR_SUCCESS) {
        return std::to_string(static_cast<std::int32_t>(number));
      }
    }
    std::wstring text;
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
      bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
      status = RegGetValueW(key.get(), nullptr, value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(),
                            &bytes);
      if (status == ERROR_SUCCESS) {
        text.resize(wcsnlen(text.data(), bytes / sizeof(wchar_t)));
        return win32::Narrow(text);
      }
    }
    throw Failure(ErrorText(static_cast<DWORD>(status)));
  }
};

// The game's value is the folder where the game was found, whichever record named
// it; every other value is the system's own.
class FoundGame final : public RegistryReader {
 public:
  explicit FoundGame(std::string folder) : folder_(std::move(folder)) {}
  std::string RegRead(const std::string& name) override {
    if (paths::EqualsNoCase(name, kGameFolderValue)) return folder_;
    return MakeSystemRegistry()->RegRead(name);
  }

 private:
  std::string folder_;
};

}  // namespace

std::unique_ptr<RegistryReader> MakeSystemRegistry() {
  return std::make_unique<SystemRegistry>();
}

std::unique_ptr<RegistryReader> MakeSystemRegistry(const game::GameLookup& game) {
  if (game.game) return std::make_unique<FoundGame>(game.game->folder);
  return MakeSystemRegistry();
}

}  // namespace corvane::platform
