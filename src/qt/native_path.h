// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace corvane::qt {

// Paths and file names travel through the program as the file system's own bytes
// (UTF-8 on Windows); these convert to and from the text Qt shows, at the edge of
// the toolkit only. paths/native_path.h converts to the standard library's paths.
QString FromNative(std::string_view bytes);
std::string ToNative(const QString& text);

}  // namespace corvane::qt
