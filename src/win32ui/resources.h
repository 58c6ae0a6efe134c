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

// A picture of the art as a DIB section at a DPI, its size the 96-DPI bitmap's times
// the scale: at 96 the bitmap as stored; above 96 the drawing made for 150 % (up to
// 144 DPI) or 200 % (above), scaled with WIC only where the DPI is none of those; as
// stored when WIC fails. Null when it is missing. The caller owns it.
HBITMAP LoadArt(const wchar_t* resource, UINT dpi);

// A PNG of the resources decoded with WIC and scaled to a size, as a DIB section; null
// when it is missing or WIC cannot read it. The caller owns it.
HBITMAP DecodedPng(const wchar_t* resource, int width, int height);

// The resource of the drawing LoadArt starts from at a DPI: the bitmap's own name,
// or the name with "_150" or "_200".
std::wstring ArtResourceFor(const wchar_t* resource, UINT dpi);

// A text resource (UTF-8) as it is stored; empty when missing.
std::string ReadTextResource(const wchar_t* resource);

}  // namespace corvane::win32ui
