// SPDX-License-Identifier: MIT
#include "qt/system_program.h"

#include <QApplication>

#include "app/title.h"
#include "corvane_version.h"
#include "platform/system_services.h"

namespace corvane::qt {

SystemProgram::SystemProgram()
    : drives(platform::DriveMap::System()),
      lister(platform::MakeProgramLister(
          drives, [this]() -> DriveTypeQuery& { return program.services().DriveTypes; })),
      program(platform::MakeSystemServices(drives),
              {.messages = messages, .cursor = cursor, .screen = screen, .log = log},
              [this] { return std::make_unique<QtWindows>(drives, *lister); }),
      windows(static_cast<QtWindows&>(program.windows())),
      app(program.app()) {}

SystemProgram::~SystemProgram() = default;

void SetUpApplication() {
  QApplication::setApplicationName(
      QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size())));
  QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
  QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace corvane::qt
