// SPDX-License-Identifier: MIT
#include "qt/system_program.h"

#include <QApplication>

#include "corvane_version.h"
#include "game/game_location.h"
#include "platform/system_drives.h"
#include "platform/system_lister.h"
#include "platform/system_services.h"
#include "shared/title.h"

namespace corvane::qt {

// Members are built in declaration order, which this list follows: game, then drives from it, then
// the lister over drives, then program.
SystemProgram::SystemProgram()
    : game(game::FindGameOnSystem()),
      drives(platform::MakeSystemDriveMap(game)),
      lister(platform::MakeProgramLister(
          drives, [this]() -> DriveTypeQuery& { return program.services().DriveTypes; })),
      program(platform::MakeSystemServices(drives, game),
              {.messages = messages, .cursor = cursor, .screen = screen, .log = log},
              [this] { return std::make_unique<QtWindows>(drives, *lister); }),
      windows(static_cast<QtWindows&>(program.windows())),
      app(program.app()) {
  // The windows open at C:\ when no game is found; say why, for those who look.
  for (const std::string& unreadable : game.unreadable) log.Skipped(unreadable);
}

SystemProgram::~SystemProgram() = default;

void SetUpApplication() {
  QApplication::setApplicationName(
      QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size())));
  QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
  QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace corvane::qt
