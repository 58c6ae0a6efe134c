// SPDX-License-Identifier: MIT
#include "paths/native_path.h"

#include <system_error>
#include <type_traits>

#include "controls/failure.h"

namespace corvane::paths {

// Where the standard library keeps paths in wide characters (Windows), our UTF-8 is
// converted; where it keeps bytes, they are ours already, whatever their encoding.
constexpr bool kWidePaths = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

std::filesystem::path ToFsPath(const std::string& native) {
  if constexpr (kWidePaths) {
    return std::filesystem::path(std::u8string(native.begin(), native.end()));
  } else {
    return std::filesystem::path(native);
  }
}

std::string FromFsPath(const std::filesystem::path& path) {
  if constexpr (kWidePaths) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } else {
    return std::string(path.native().begin(), path.native().end());
  }
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return {};
  return FromFsPath(here);
}

std::string CanonicalFolder(const std::string& native) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(ToFsPath(native), error);
  if (error) throw Failure(error.message());
  return FromFsPath(folder);
}

}  // namespace corvane::paths
