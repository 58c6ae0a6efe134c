#pragma once

#include <string>

namespace corvane::platform {

// The process's current folder as a native path (UTF-8 on Windows); empty when the
// system cannot tell.
std::string CurrentFolder();

}  // namespace corvane::platform
