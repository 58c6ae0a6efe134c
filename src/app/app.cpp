// SPDX-License-Identifier: MIT
#include "app/app.h"

#include "app/form1.h"
#include "app/frm_main.h"
#include "browse/frm_ext.h"
#include "shared/form_move.h"

namespace corvane {

App::App(Windows& windows, Services& services)
    : windows_(windows), services_(services), formMove_(std::make_unique<FormMove>()) {
  windows_.Closed = [this](WindowName name) {
    Forget(name);
    // Closing the main window from outside ends the program, as "X" does, so no
    // hidden window outlives it; so does closing the splash before the main window
    // exists, which would leave nothing on the screen to end the program with.
    if (name == WindowName::frmMain || (name == WindowName::frmSplash && !main_)) End();
  };
}

App::~App() = default;

void App::Start() {
  splash_ = &windows_.CreateSplash();
  splash_->MouseDown = [this](int, int, float, float) { Continue(); };
  splash_->Press = [this] { Continue(); };
  windows_.Show(WindowName::frmSplash);
}

void App::Continue() {
  Hide(WindowName::frmSplash);
  Show(WindowName::frmMain);
}

bool App::Exists(WindowName name) const {
  switch (name) {
    case WindowName::frmSplash:
      return splash_ != nullptr;
    case WindowName::frmMain:
      return main_ != nullptr;
    case WindowName::frmExt:
      return ext_ != nullptr;
    case WindowName::Form1:
      return help_ != nullptr;
  }
  return false;
}

void App::Show(WindowName name) {
  if (ended_) return;
  if (!Exists(name)) Create(name);
  windows_.Show(name);
}

void App::Hide(WindowName name) {
  if (Exists(name)) windows_.Hide(name);
}

void App::Destroy(WindowName name) {
  if (!Exists(name)) return;
  Forget(name);
  windows_.Destroy(name);
}

void App::Create(WindowName name) {
  switch (name) {
    case WindowName::frmSplash:
      Start();
      return;
    case WindowName::frmMain: {
      MainControls& c = windows_.CreateMain();
      main_ = std::make_unique<FrmMain>(c, services_, *formMove_);
      c.cmdAdd.Click = [this] { Show(WindowName::frmExt); };
      c.KewlButtons1.Click = [this] {
        App* app = this;  // the handler's own closure goes with the window
        app->Destroy(WindowName::frmMain);
        app->End();
      };
      c.KewlButtons2.Click = [this] { windows_.Minimize(WindowName::frmMain); };
      c.KewlButtons7.Click = [this] { Show(WindowName::Form1); };
      // Loading runs before the window is first shown.
      main_->Form_Load();
      return;
    }
    case WindowName::frmExt: {
      if (!main_) return;
      ExtControls& e = windows_.CreateExt();
      ext_ = std::make_unique<FrmExt>(
          e, main_->controls(), services_.Messages, services_.Log,
          [this] { Destroy(WindowName::frmExt); }, [this] { Show(WindowName::frmMain); });
      return;
    }
    case WindowName::Form1:
      help_ = std::make_unique<Form1>(windows_.CreateHelp(), windows_.HelpText(),
                                      [this] { Hide(WindowName::Form1); });
      return;
  }
}

void App::Forget(WindowName name) {
  switch (name) {
    case WindowName::frmSplash:
      splash_ = nullptr;
      break;
    case WindowName::frmMain:
      // The dialog works on the main window's controls: it goes with them, its
      // window too, so no button of it reaches the logic that is gone.
      Destroy(WindowName::frmExt);
      main_.reset();
      break;
    case WindowName::frmExt:
      ext_.reset();
      break;
    case WindowName::Form1:
      help_.reset();
      break;
  }
}

void App::End() {
  if (ended_) return;
  ended_ = true;
  windows_.End();
}

}  // namespace corvane
