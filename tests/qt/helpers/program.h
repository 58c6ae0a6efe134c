// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/program.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "model/model_services.h"
#include "paths/drive_map.h"
#include "qt/frm_main_window.h"
#include "qt/helpers/guards.h"
#include "qt/qt_message_box.h"
#include "qt/qt_windows.h"

namespace corvane::qttest {

// The program over its real Qt windows and the real folder listing, with scripted
// system services: drive c: is a fresh temporary folder, which is also the process's
// current folder while the fixture lives, and c: answers as a fixed disk. Messages
// go to the scripted message box, or to the real one that a user answers.
class Program {
 public:
  enum class Messages { Scripted, Real };
  explicit Program(Messages messages = Messages::Scripted);

  // Native path of a path relative to c:'s root.
  std::string Native(const QString& relative = QString()) const;
  QString Path(const QString& relative = QString()) const;
  void MakeFolder(const QString& relative) const;
  void MakeFiles(const QString& folder, const QStringList& names) const;

  // Shows the splash and presses it: the main window loads and shows, its item models
  // under Qt's model tester from then on.
  qt::FrmMainWindow& Open();
  qt::FrmMainWindow& main() const { return *windows.main(); }
  MainControls& controls() const { return windows.main()->controls(); }
  // A list view of the main window by its design name.
  QAbstractItemView* view(const char* name) const;

  QTemporaryDir dir;
  CurrentFolderGuard folder;
  paths::DriveMap drives;
  std::unique_ptr<listing::Lister> lister;
  model::ModelServices svc;
  qt::QtMessageBox realMessages;
  corvane::Program program;
  qt::QtWindows& windows;
  App& app;
};

}  // namespace corvane::qttest
