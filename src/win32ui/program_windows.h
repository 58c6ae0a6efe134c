// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/movable_window.h"
#include "controls/windows.h"
#include "listing/lister.h"
#include "win32ui/top_window.h"
#include "win32ui/window_controls.h"

namespace corvane::win32ui {

// frmSplash: a borderless popup showing the splash art, on the taskbar; a press of
// any mouse button anywhere on it raises MouseDown, Enter or Space Press.
class FrmSplashWindow : public TopWindow {
 public:
  FrmSplashWindow();
  SplashControls& controls() { return controls_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Continue() override;
  void OnBackgroundResized() override;

 private:
  SplashControls controls_;
};

// frmMain: borderless, on the taskbar with the program's icon, its controls laid out
// from the design table over the background art. Moved by dragging "Move".
class FrmMainWindow : public TopWindow, public MovableWindow {
 public:
  FrmMainWindow(const paths::DriveMap& drives, listing::Lister& lister);
  ~FrmMainWindow() override;

  MainControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }

  float Left() const override;
  float Top() const override;
  void Move(double left, double top) override;

 protected:
  void OnBackgroundResized() override;

 private:
  WindowControls designed_;
  std::unique_ptr<MainControls> controls_;
};

// frmExt: a tool window over the main window, in the inactive caption colour.
class FrmExtWindow : public TopWindow {
 public:
  explicit FrmExtWindow(HWND owner);
  ~FrmExtWindow() override;

  ExtControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  WindowControls designed_;
  std::unique_ptr<ExtControls> controls_;
};

// Form1: the help window, a tool window over the main window with one editable text
// box; the logic fills it.
class Form1Window : public TopWindow {
 public:
  explicit Form1Window(HWND owner);
  ~Form1Window() override;

  HelpControls& controls() { return *controls_; }
  const WindowControls& designed() const { return designed_; }

 private:
  WindowControls designed_;
  std::unique_ptr<HelpControls> controls_;
};

}  // namespace corvane::win32ui
