#include <QApplication>
#include <memory>

#include "app/app.h"
#include "controls/services.h"
#include "platform/drive_map.h"
#include "platform/listing.h"
#include "platform/system_services.h"
#include "qt/art.h"
#include "qt/qt_cursor.h"
#include "qt/qt_message_box.h"
#include "qt/qt_screen.h"
#include "qt/qt_windows.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvane"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));
  QApplication::setWindowIcon(corvane::qt::ProgramIcon());
  // The program ends through "X" (or the main window closed from outside) only: the
  // splash window is hidden, never closed, while the main window is up.
  QApplication::setQuitOnLastWindowClosed(false);

  using namespace corvane;
  const platform::DriveMap drives = platform::DriveMap::System();
  const std::unique_ptr<RegistryReader> registry = platform::MakeSystemRegistry();
  const std::unique_ptr<DriveTypeQuery> driveTypes = platform::MakeSystemDriveTypes(drives);
  const std::unique_ptr<ListFileSystem> files = platform::MakeSystemListFiles();
  const std::unique_ptr<platform::Lister> lister = platform::MakeSystemLister();
  // The cursor comes from Qt on every system: its positions are in the same
  // device-independent pixels as the window positions, also on a scaled screen.
  qt::QtCursor cursor;
  qt::QtMessageBox messages;
  qt::QtScreen screen;
  Services services{messages, *registry, *driveTypes, cursor, screen, *files};

  qt::QtWindows windows(drives, *lister);
  App app(windows, services);
  app.Start();
  return QApplication::exec();
}
