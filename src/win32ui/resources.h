// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <string>

namespace corvane::win32ui {

// The program's pictures and texts, compiled into the executable's resources.
inline constexpr const wchar_t* kSplashArt = L"SPLASH_ART";
inline constexpr const wchar_t* kBackgroundArt = L"BACKGROUND_ART";
inline constexpr const wchar_t* kHelpText = L"HELP_TXT";

// The program's icon at a size in pixels (shared; never destroyed).
HICON ProgramIcon(int size);

// A bitmap resource as a DIB section at a DPI: as stored at 96, scaled with WIC at any
// other (as stored when that fails); null when it is missing. The caller owns it.
HBITMAP LoadArt(const wchar_t* resource, UINT dpi);

// A text resource (UTF-8) as it is stored; empty when missing.
std::string ReadTextResource(const wchar_t* resource);

}  // namespace corvane::win32ui
