// SPDX-License-Identifier: MIT
#include "model/model_windows.h"

#include "controls/failure.h"

namespace corvane::model {

ModelMain::ModelMain(const ModelFs& fs, const std::string& startFolder,
                     const std::string& startDrive)
    : drvList(startDrive), Dir1(fs, startFolder), lstdata(fs, true), filData(fs, false) {
  // At load both file lists show the process's current folder, without a Change.
  // An unreadable one leaves them empty, as a toolkit's lists start.
  for (ModelFileList* list : {&lstdata, &filData}) {
    try {
      list->setPath(startFolder);
    } catch (const Failure&) {
    }
  }
}

ModelWindows::ModelWindows(const ModelFs& fs, std::string startFolder, std::string startDrive)
    : fs_(fs), startFolder_(std::move(startFolder)), startDrive_(std::move(startDrive)) {}

SplashControls& ModelWindows::CreateSplash() {
  splash_ = std::make_unique<SplashControls>();
  states_[WindowName::frmSplash].created = true;
  ++states_[WindowName::frmSplash].creations;
  return *splash_;
}

MainControls& ModelWindows::CreateMain() {
  main_ = std::make_unique<ModelMain>(fs_, startFolder_, startDrive_);
  states_[WindowName::frmMain].created = true;
  ++states_[WindowName::frmMain].creations;
  return main_->controls;
}

ExtControls& ModelWindows::CreateExt() {
  ext_ = std::make_unique<ModelExt>();
  states_[WindowName::frmExt].created = true;
  ++states_[WindowName::frmExt].creations;
  return ext_->controls;
}

HelpControls& ModelWindows::CreateHelp() {
  help_ = std::make_unique<ModelHelp>();
  states_[WindowName::Form1].created = true;
  ++states_[WindowName::Form1].creations;
  return help_->controls;
}

void ModelWindows::Show(WindowName name) {
  State& s = states_[name];
  if (!s.created) return;
  if (s.shown) ++s.fronts;
  if (name == WindowName::frmMain && !s.shown && mainPathWhenShown.empty() && main_) {
    mainPathWhenShown = main_->Dir1.Path();
  }
  s.shown = true;
  shows.push_back(name);
}

void ModelWindows::Hide(WindowName name) {
  states_[name].shown = false;
}

void ModelWindows::Destroy(WindowName name) {
  states_[name] = State{false, false, false, states_[name].creations, 0};
  switch (name) {
    case WindowName::frmSplash:
      Retire(splash_);
      break;
    case WindowName::frmMain:
      Retire(main_);
      break;
    case WindowName::frmExt:
      Retire(ext_);
      break;
    case WindowName::Form1:
      Retire(help_);
      break;
  }
}

void ModelWindows::Minimize(WindowName name) {
  states_[name].minimized = true;
}

void ModelWindows::PressSplash(int button) {
  if (splash_ && states_[WindowName::frmSplash].shown) Raise(splash_->MouseDown, button, 0, 10, 10);
}

void ModelWindows::CloseBox(WindowName name) {
  Destroy(name);
  if (Closed) Closed(name);
}

}  // namespace corvane::model
