// SPDX-License-Identifier: MIT
#include "qt/qt_windows.h"

#include <QCoreApplication>

#include "app/event_entry.h"
#include "qt/events.h"
#include "qt/form1_window.h"
#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/qt_diagnostics.h"

namespace corvane::qt {

namespace {

std::size_t Slot(WindowName name) {
  return static_cast<std::size_t>(name);
}

}  // namespace

QtWindows::QtWindows(const platform::DriveMap& drives, platform::Lister& lister)
    : drives_(drives), lister_(lister) {}

QtWindows::~QtWindows() {
  for (QPointer<ProgramWindow>& window : windows_) delete window.data();
  for (QPointer<ProgramWindow>& window : discarded_) delete window.data();
}

ProgramWindow* QtWindows::window(WindowName name) const {
  return windows_[Slot(name)];
}

FrmSplashWindow* QtWindows::splash() const {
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

void QtWindows::Adopt(WindowName name, ProgramWindow* window) {
  windows_[Slot(name)] = window;
  window->closedFromOutside = [this, name] {
    Discard(name);
    if (Closed) AtEventEntry(EventDiagnostics(), [&] { Closed(name); });
  };
}

SplashControls& QtWindows::CreateSplash() {
  if (!splash()) Adopt(WindowName::frmSplash, new FrmSplashWindow());
  return splash()->controls();
}

MainControls& QtWindows::CreateMain() {
  if (!main()) Adopt(WindowName::frmMain, new FrmMainWindow(drives_, lister_));
  return main()->controls();
}

ExtControls& QtWindows::CreateExt() {
  if (!ext()) Adopt(WindowName::frmExt, new FrmExtWindow(main()));
  return ext()->controls();
}

HelpControls& QtWindows::CreateHelp() {
  if (!help()) Adopt(WindowName::Form1, new Form1Window(main()));
  return help()->controls();
}

void QtWindows::Show(WindowName name) {
  ProgramWindow* shown = window(name);
  if (!shown || ended_) return;
  const bool wasShown = shown->isVisible();
  if (shown->isMinimized()) shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
  shown->show();
  if (wasShown) shown->raise();  // a window shown afresh comes up on top anyway
  shown->activateWindow();
}

void QtWindows::Hide(WindowName name) {
  if (ProgramWindow* hidden = window(name)) hidden->hide();
}

void QtWindows::Destroy(WindowName name) {
  Discard(name);
}

void QtWindows::Discard(WindowName name) {
  ProgramWindow* gone = window(name);
  if (!gone) return;
  windows_[Slot(name)] = nullptr;
  gone->closedFromOutside = nullptr;
  gone->hide();
  discarded_.erase(std::remove(discarded_.begin(), discarded_.end(), nullptr), discarded_.end());
  discarded_.emplace_back(gone);
  gone->deleteLater();
}

void QtWindows::Minimize(WindowName name) {
  if (ProgramWindow* minimized = window(name)) minimized->showMinimized();
}

void QtWindows::End() {
  ended_ = true;
  for (QPointer<ProgramWindow>& window : windows_) {
    if (window) window->hide();
  }
  QCoreApplication::exit(0);
}

}  // namespace corvane::qt
