// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace corvane::platform::win32 {

// The temporary files that a replace writes beside its target, named by the rule in
// paths/temp_name.h.

// A new file of ours beside the target, not shared while it is written. Returns the
// error, or ERROR_SUCCESS.
DWORD CreateTemp(const std::wstring& path, HANDLE& temp, std::wstring& tempPath);

}  // namespace corvane::platform::win32
