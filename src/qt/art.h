// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace corvane::qt {

// The program's pictures and texts, compiled in from resources/.
inline constexpr const char* kBackgroundArt = ":/background.svg";
inline constexpr const char* kSplashArt = ":/splash.svg";
inline constexpr const char* kHelpText = ":/help.txt";

// The program's icon, in the sizes it was drawn for.
QIcon ProgramIcon();

// An SVG picture drawn at a size in device-independent pixels, sharp at the
// given device pixel ratio.
QPixmap RenderArt(const QString& resource, QSize size, qreal devicePixelRatio);

// A text resource as text; empty when it is missing.
QString ReadTextResource(const QString& resource);

}  // namespace corvane::qt
