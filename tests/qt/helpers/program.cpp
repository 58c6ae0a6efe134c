#include "qt/helpers/program.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "qt/splash_window.h"

namespace corvane::qttest {

namespace {

platform::DriveMap DrivesOver(const QTemporaryDir& dir) {
  return platform::DriveMap({platform::Drive{'c', QDir(dir.path()).canonicalPath().toStdString()}});
}

}  // namespace

Program::Program()
    : previousFolder(QDir::currentPath()),
      drives(DrivesOver(dir)),
      lister(platform::MakeSystemLister()),
      windows(drives, *lister),
      app(windows, svc.services) {
  QDir::setCurrent(dir.path());
  svc.driveTypes.codes["c:\\"] = DriveTypeQuery::kDriveFixed;
  svc.driveTypes.codes["C:\\"] = DriveTypeQuery::kDriveFixed;
}

Program::~Program() {
  QDir::setCurrent(previousFolder);
}

QString Program::Path(const QString& relative) const {
  const QString root = QDir(dir.path()).canonicalPath();
  return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

std::string Program::Native(const QString& relative) const {
  return QFile::encodeName(Path(relative)).toStdString();
}

void Program::MakeFolder(const QString& relative) const {
  QDir().mkpath(Path(relative));
}

void Program::MakeFiles(const QString& folder, const QStringList& names) const {
  MakeFolder(folder);
  for (const QString& name : names) {
    QFile file(Path(folder.isEmpty() ? name : folder + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create a test file");
  }
}

qt::MainWindow& Program::Open() {
  app.Start();
  // The press hides the splash window; its release goes to the window under the
  // cursor then, which is not the splash.
  QTest::mousePress(windows.splash(), Qt::LeftButton);
  return main();
}

void Press(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
  QTest::mousePress(widget, button, modifiers, at.isNull() ? widget->rect().center() : at);
  QTest::mouseRelease(widget, button, modifiers, at.isNull() ? widget->rect().center() : at);
}

}  // namespace corvane::qttest
