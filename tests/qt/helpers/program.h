#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/app.h"
#include "model/model_services.h"
#include "platform/drive_map.h"
#include "platform/listing.h"
#include "qt/main_window.h"
#include "qt/qt_windows.h"

namespace corvane::qttest {

// The program over its real Qt windows and the real folder listing, with scripted
// system services: drive c: is a fresh temporary folder, which is also the process's
// current folder, and c: answers as a fixed disk.
class Program {
 public:
  Program();
  ~Program();

  // Native path of a path relative to c:'s root.
  std::string Native(const QString& relative = QString()) const;
  QString Path(const QString& relative = QString()) const;
  void MakeFolder(const QString& relative) const;
  void MakeFiles(const QString& folder, const QStringList& names) const;

  // Shows the splash and presses it: the main window loads and shows.
  qt::MainWindow& Open();
  qt::MainWindow& main() const { return *windows.main(); }
  MainControls& controls() const { return windows.main()->controls(); }

  QTemporaryDir dir;
  QString previousFolder;
  platform::DriveMap drives;
  std::unique_ptr<platform::Lister> lister;
  model::ModelServices svc;
  qt::QtWindows windows;
  App app;
};

// Presses a mouse button on a widget at a point (its centre by default), as a user.
void Press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint());

}  // namespace corvane::qttest
