// SPDX-License-Identifier: MIT
#include "qt/qt_windows.h"

#include <QCoreApplication>
#include <algorithm>

#include "listing/lister.h"
#include "qt/art.h"
#include "qt/form1_window.h"
#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/qt_diagnostics.h"

namespace corvane::qt {

QtWindows::QtWindows(const paths::DriveMap& drives, listing::Lister& lister)
    : WindowSlots(EventDiagnostics()), drives_(drives), lister_(lister) {}

QtWindows::~QtWindows() {
  DeleteAll();
  // A window still listed here was never reached by the event loop; QPointer turns null for those
  // already deleted, and deleting null does nothing.
  for (QPointer<ProgramWindow>& window : discarded_) delete window.data();
}

FrmSplashWindow* QtWindows::splash() const {
  // Each name's window is made as this type by the matching Create call below, which the cast
  // relies on.
  return static_cast<FrmSplashWindow*>(window(WindowName::frmSplash));
}
FrmMainWindow* QtWindows::main() const {
  return static_cast<FrmMainWindow*>(window(WindowName::frmMain));
}
FrmExtWindow* QtWindows::ext() const {
  return static_cast<FrmExtWindow*>(window(WindowName::frmExt));
}
Form1Window* QtWindows::help() const {
  return static_cast<Form1Window*>(window(WindowName::Form1));
}

SplashControls& QtWindows::CreateSplash() {
  return Create(WindowName::frmSplash, [] { return std::make_unique<FrmSplashWindow>(); })
      .controls();
}

MainControls& QtWindows::CreateMain() {
  return Create(WindowName::frmMain,
                [&] { return std::make_unique<FrmMainWindow>(drives_, lister_); })
      .controls();
}

ExtControls& QtWindows::CreateExt() {
  // The ext and help windows are given whatever main() returns at the moment they are created.
  return Create(WindowName::frmExt, [&] { return std::make_unique<FrmExtWindow>(main()); })
      .controls();
}

HelpControls& QtWindows::CreateHelp() {
  return Create(WindowName::Form1, [&] { return std::make_unique<Form1Window>(main()); })
      .controls();
}

std::string QtWindows::HelpText() const {
  return ReadTextResource(QString::fromLatin1(kHelpText)).toStdString();
}

void QtWindows::ShowOnScreen(WindowName, ProgramWindow& shown) {
  const bool wasShown = shown.isVisible();
  // Clearing only the minimized bit keeps a maximized window maximized once restored.
  if (shown.isMinimized()) shown.setWindowState(shown.windowState() & ~Qt::WindowMinimized);
  shown.show();
  if (wasShown) shown.raise();  // a window shown afresh comes up on top anyway
  shown.activateWindow();
}

void QtWindows::HideFromScreen(WindowName, ProgramWindow& hidden) {
  hidden.hide();
}

void QtWindows::DeleteLater(WindowName, std::unique_ptr<ProgramWindow> gone) {
  // Entries whose windows the event loop has already deleted have turned null; dropping them keeps
  // the list from growing with every discard.
  discarded_.erase(std::remove(discarded_.begin(), discarded_.end(), nullptr), discarded_.end());
  // Ownership leaves the unique_ptr for Qt's deferred deletion; the guarded pointer lets the
  // destructor delete the window if the loop never gets to it.
  ProgramWindow* later = gone.release();
  discarded_.emplace_back(later);
  later->deleteLater();
}

void QtWindows::Minimize(WindowName name) {
  if (ProgramWindow* minimized = window(name)) minimized->showMinimized();
}

void QtWindows::End() {
  EndAll();
  // exit(0) only tells the event loop to return; it does so once control is back in the loop after
  // this handler.
  QCoreApplication::exit(0);
}

}  // namespace corvane::qt
