// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <memory>
#include <vector>

#include "controls/window_slots.h"
#include "controls/windows.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"

namespace corvane::win32ui {

class TopWindow;
class FrmSplashWindow;
class FrmMainWindow;
class FrmExtWindow;
class Form1Window;

// corvane::Windows over the four Win32 windows. A window the program destroys is
// hidden at once and deleted once control is back in the message loop, so a window
// may be destroyed from one of its own handlers.
class Win32Windows : public WindowSlots<TopWindow> {
 public:
  // drives and lister must outlive this; the lister is shared by both file lists.
  Win32Windows(const paths::DriveMap& drives, listing::Lister& lister);
  ~Win32Windows() override;

  SplashControls& CreateSplash() override;
  MainControls& CreateMain() override;
  ExtControls& CreateExt() override;
  HelpControls& CreateHelp() override;
  std::string HelpText() const override;
  void Minimize(WindowName name) override;
  // Hides every window and ends the message loop with exit code 0.
  void End() override;

  FrmSplashWindow* splash() const;
  FrmMainWindow* main() const;
  FrmExtWindow* ext() const;
  Form1Window* help() const;

 private:
  void ShowOnScreen(WindowName name, TopWindow& window) override;
  void HideFromScreen(WindowName name, TopWindow& window) override;
  void DeleteLater(WindowName name, std::unique_ptr<TopWindow> window) override;
  static LRESULT CALLBACK Reaper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  const paths::DriveMap& drives_;
  listing::Lister& lister_;
  std::vector<std::unique_ptr<TopWindow>> discarded_;
  HWND reaper_ = nullptr;
};

// One message through the program's keys (the key table, access keys, Tab between
// controls) and on to its window.
void DispatchProgramMessage(MSG& message);
// The program's message loop; gives the exit code the program ended with.
int RunMessageLoop();
// Handles the messages waiting now, without waiting; false once the program ended
// (WM_QUIT seen, and put back for the loop that owns it).
bool PumpMessages();

}  // namespace corvane::win32ui
