/*
 * Reads the process's current folder without throwing, giving an empty string on failure, as UTF-8
 * bytes on Windows and native bytes elsewhere.
 */
#include "platform/current_folder.h"

#include <filesystem>
#include <system_error>

namespace corvane::platform {

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return {};
#ifdef _WIN32
  const std::u8string text = here.u8string();
  return std::string(text.begin(), text.end());
#else
  return here.native();
#endif
}

}  // namespace corvane::platform
