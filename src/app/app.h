// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/services.h"
#include "controls/windows.h"

namespace corvane {

class FrmMain;
class FrmExt;
class FormMove;
class Form1;

// The program: its four windows, each existing at most once and reached by name,
// created on first use. The Windows service (one per toolkit) makes the windows;
// this class gives each its logic and wires the buttons that reach other windows.
class App {
 public:
  App(Windows& windows, Services& services);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Program start: frmSplash is created and shown; nothing else runs until a press.
  void Start();

  // Shows a window modeless, creating it (and for frmMain running Form_Load) when it
  // does not exist; a window already shown comes to the front.
  void Show(WindowName name);
  void Hide(WindowName name);
  void Destroy(WindowName name);
  bool Exists(WindowName name) const;

  // Ends the program with every window; no handler runs afterwards.
  void End();
  bool Ended() const { return ended_; }

 private:
  // The splash's way on, by a press of the mouse, a key or a screen reader.
  void Continue();
  void Create(WindowName name);
  void Forget(WindowName name);

  Windows& windows_;
  Services& services_;
  std::unique_ptr<FormMove> formMove_;  // lives for the whole run
  std::unique_ptr<FrmMain> main_;
  std::unique_ptr<FrmExt> ext_;
  std::unique_ptr<Form1> help_;
  SplashControls* splash_ = nullptr;
  bool ended_ = false;
};

}  // namespace corvane
