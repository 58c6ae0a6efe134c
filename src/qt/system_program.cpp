#include "qt/system_program.h"

#include <QApplication>

#include "platform/system_services.h"

namespace corvane::qt {

SystemProgram::SystemProgram()
    : drives(platform::DriveMap::System()),
      registry(platform::MakeSystemRegistry()),
      driveTypes(platform::MakeSystemDriveTypes(drives)),
      files(platform::MakeSystemListFiles()),
      lister(platform::MakeSystemLister(platform::NetworkDrives(drives, *driveTypes))),
      services{messages, *registry, *driveTypes, cursor, screen, *files},
      windows(drives, *lister),
      app(windows, services) {}

SystemProgram::~SystemProgram() = default;

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Corvane"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));
  QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace corvane::qt
