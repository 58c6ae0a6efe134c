#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::qt {

// Paths and file names travel through the program as the file system's own bytes
// (UTF-8 on Windows); these convert at the edge of the toolkit only.
QString FromNative(std::string_view bytes);
std::string ToNative(const QString& text);

std::filesystem::path ToFsPath(const std::string& native);
std::string FromFsPath(const std::filesystem::path& path);

// The process's current folder, as a native path.
std::string CurrentFolder();

}  // namespace corvane::qt
