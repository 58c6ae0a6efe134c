// SPDX-License-Identifier: MIT
#include "platform/native_path.h"

#include <system_error>

#include "controls/failure.h"

namespace corvane::platform {

std::filesystem::path ToFsPath(const std::string& native) {
#ifdef _WIN32
  // On Windows the native string holds UTF-8 bytes, so they go through u8string to be decoded as
  // UTF-8 rather than in the code page.
  return std::filesystem::path(std::u8string(native.begin(), native.end()));
#else
  return std::filesystem::path(native);
#endif
}

std::string FromFsPath(const std::filesystem::path& path) {
#ifdef _WIN32
  // The reverse of ToFsPath: the path's UTF-8 text is copied byte for byte.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.native();
#endif
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // An unreadable working folder gives an empty string, not an error.
  if (error) return {};
  return FromFsPath(here);
}

std::string CanonicalFolder(const std::string& native) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(ToFsPath(native), error);
  // Canonical needs the path to exist, so a missing folder throws Failure with the system's
  // message.
  if (error) throw Failure(error.message());
  return FromFsPath(folder);
}

}  // namespace corvane::platform
