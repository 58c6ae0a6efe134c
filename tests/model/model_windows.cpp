// SPDX-License-Identifier: MIT
#include "model/model_windows.h"

#include <stdexcept>

namespace corvane::model {

paths::DriveMap ModelDrives() {
  return paths::DriveMap({{'c', "/"},
                          {'d', "/data"},
                          {'e', "/media/cdrom"},
                          {'n', "/net"},
                          {'q', "gone"},
                          {'r', "/media/usb"}});
}

namespace {

// Compares each drive's text() with the whole given text; a text that matches no drive throws
// invalid_argument.
std::string RootOfDrive(const std::string& text) {
  const paths::DriveMap drives = ModelDrives();
  for (const paths::Drive& drive : drives.drives()) {
    if (drive.text() == text) return drive.root;
  }
  throw std::invalid_argument("the model has no drive " + text);
}

}  // namespace

// The drive list starts on startDrive's root, while the folder and file lists start from fs's
// current folder.
ModelMain::ModelMain(const ModelFs& fs, const std::string& startDrive)
    : drvList(ModelDrives(), RootOfDrive(startDrive)),
      Dir1(fs),
      lstdata(fs, true),
      filData(fs, false) {}

ModelWindows::ModelWindows(const ModelFs& fs, std::string startDrive)
    : WindowSlots(entryLog), fs_(fs), startDrive_(std::move(startDrive)) {}

SplashControls& ModelWindows::CreateSplash() {
  return CreateCounted(WindowName::frmSplash, [] { return std::make_unique<ModelSplash>(); })
      .controls;
}

MainControls& ModelWindows::CreateMain() {
  return CreateCounted(WindowName::frmMain,
                       [&] { return std::make_unique<ModelMain>(fs_, startDrive_); })
      .controls;
}

ExtControls& ModelWindows::CreateExt() {
  return CreateCounted(WindowName::frmExt, [] { return std::make_unique<ModelExt>(); }).controls;
}

HelpControls& ModelWindows::CreateHelp() {
  return CreateCounted(WindowName::Form1, [] { return std::make_unique<ModelHelp>(); }).controls;
}

void ModelWindows::ShowOnScreen(WindowName name, ModelWindow&) {
  // Shows while already shown only count as brought to the front.
  State& s = states_[name];
  if (s.shown) ++s.fronts;
  // Takes Dir1's path only at frmMain's first show and only while the snapshot is still empty, so
  // later shows and recreated windows keep the first path.
  if (name == WindowName::frmMain && !s.shown && mainPathWhenShown.empty()) {
    mainPathWhenShown = main()->Dir1.Path();
  }
  s.shown = true;
  shows.push_back(name);
}

void ModelWindows::HideFromScreen(WindowName name, ModelWindow&) {
  states_[name].shown = false;
}

void ModelWindows::DeleteLater(WindowName name, std::unique_ptr<ModelWindow> window) {
  // Resets every flag of the destroyed window but keeps its creation count, so a test sees how
  // many times it was made.
  states_[name] = State{.creations = states_[name].creations};
  graveyard_.push_back(std::move(window));
}

void ModelWindows::Minimize(WindowName name) {
  if (window(name)) states_[name].minimized = true;
}

void ModelWindows::PressSplash(int button) {
  // The cast holds because the frmSplash slot is only filled by CreateSplash, which makes a
  // ModelSplash.
  auto* splash = static_cast<ModelSplash*>(window(WindowName::frmSplash));
  // A click reaches the splash only while it exists and is shown; otherwise nothing happens.
  if (splash && states_[WindowName::frmSplash].shown) {
    Raise(splash->controls.MouseDown, button, 0, 10, 10);
  }
}

void ModelWindows::PressSplashByKey() {
  auto* splash = static_cast<ModelSplash*>(window(WindowName::frmSplash));
  if (splash && states_[WindowName::frmSplash].shown) Raise(splash->controls.Press);
}

void ModelWindows::CloseBox(WindowName name) {
  ModelWindow* closed = window(name);
  if (closed && closed->closedFromOutside) {
    // The handler is copied before the call, so it keeps running even if the window's member is
    // cleared or replaced while it runs.
    const std::function<void()> report = closed->closedFromOutside;
    report();
  }
}

}  // namespace corvane::model
