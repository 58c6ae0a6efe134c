// SPDX-License-Identifier: MIT
#include "qt/helpers/program.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/system_lister.h"
#include "qt/frm_splash_window.h"
#include "qt/helpers/model_tester.h"
#include "qt/helpers/widgets.h"

namespace corvane::qttest {

namespace {

// Maps drive c to the temporary folder in its canonical form, the same form Path builds on, so
// paths under the drive and paths made by the fixture compare as equal strings.
paths::DriveMap DrivesOver(const QTemporaryDir& dir) {
  return paths::DriveMap({paths::Drive{'c', QDir(dir.path()).canonicalPath().toStdString()}});
}

// Takes every service from the scripted set except the message box, which becomes the one given
// here; the box must outlive the program built over these services.
Services WithMessages(const Services& scripted, MessageBox& messages) {
  return {.Messages = messages,
          .Registry = scripted.Registry,
          .DriveTypes = scripted.DriveTypes,
          .Pointer = scripted.Pointer,
          .Display = scripted.Display,
          .Files = scripted.Files,
          .Log = scripted.Log};
}

}  // namespace

// Members initialise in declaration order, and this order is needed: dir exists before folder and
// drives use its path, svc and realMessages exist before program takes their services, and drives
// and lister exist before program's window factory reads them; windows and app come from program
// and so follow it.
Program::Program(Messages messages)
    : folder(dir.path()),
      drives(DrivesOver(dir)),
      lister(platform::MakeSystemLister()),
      program(messages == Messages::Real ? WithMessages(svc.services, realMessages) : svc.services,
              [this] { return std::make_unique<qt::QtWindows>(drives, *lister); }),
      windows(static_cast<qt::QtWindows&>(program.windows())),
      app(program.app()) {
  // The lookup is keyed by exact text, so both letter cases of the root answer as a fixed disk.
  svc.driveTypes.codes["c:\\"] = DriveTypeQuery::kDriveFixed;
  svc.driveTypes.codes["C:\\"] = DriveTypeQuery::kDriveFixed;
}

QString Program::Path(const QString& relative) const {
  const QString root = QDir(dir.path()).canonicalPath();
  // An empty relative path gives the root itself; "a/b" gives "<root>/a/b".
  return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

std::string Program::Native(const QString& relative) const {
  return QFile::encodeName(Path(relative)).toStdString();
}

void Program::MakeFolder(const QString& relative) const {
  QDir().mkpath(Path(relative));
}

// An empty folder puts the files at the root. Each file opens write-only and closes when its QFile
// ends, leaving it empty; a file that cannot be made ends the test program at once.
void Program::MakeFiles(const QString& folder, const QStringList& names) const {
  MakeFolder(folder);
  for (const QString& name : names) {
    QFile file(Path(folder.isEmpty() ? name : folder + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create a test file");
  }
}

qt::FrmMainWindow& Program::Open() {
  app.Start();
  // The press hides the splash window; its release goes to the window under the
  // cursor then, which is not the splash.
  QTest::mousePress(windows.splash(), Qt::LeftButton);
  // The models come under the tester only now that the main window and its controls exist.
  TestModelsOf(&main());
  return main();
}

QAbstractItemView* Program::view(const char* name) const {
  return Find<QAbstractItemView>(&main(), name);
}

}  // namespace corvane::qttest
