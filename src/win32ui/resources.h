#pragma once

#include "win32ui/native.h"

#include <string>

namespace corvane::win32ui {

// The program's pictures and texts, compiled into the executable's resources.
inline constexpr const wchar_t* kSplashArt = L"SPLASH_PNG";
inline constexpr const wchar_t* kBackgroundArt = L"BACKGROUND_PNG";
inline constexpr const wchar_t* kHelpText = L"HELP_TXT";

// The program's icon at a size in pixels (shared; never destroyed).
HICON ProgramIcon(int size);

// A PNG resource decoded with WIC into a 32-bit top-down DIB section of the given
// size, scaled when that is not the picture's own; null when it cannot be decoded.
// The caller owns it.
HBITMAP LoadArt(const wchar_t* resource, int width, int height);

// The natural size of a PNG resource; {0, 0} when missing.
SIZE ArtSize(const wchar_t* resource);

// A text resource (UTF-8) as it is stored; empty when missing.
std::string ReadTextResource(const wchar_t* resource);

}  // namespace corvane::win32ui
