// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "controls/window_registry.h"
#include "controls/windows.h"
#include "platform/drive_map.h"
#include "platform/listing.h"

namespace corvane::qt {

class FrmExtWindow;
class Form1Window;
class FrmMainWindow;
class ProgramWindow;
class FrmSplashWindow;

// corvane::Windows over the four Qt windows. A window the program destroys is hidden
// at once and deleted once control is back in the event loop (deleteLater), so a
// window may be destroyed from one of its own handlers.
class QtWindows : public WindowRegistry<ProgramWindow> {
 public:
  // drives and lister must outlive this; the lister is shared by both file lists.
  QtWindows(const platform::DriveMap& drives, platform::Lister& lister);
  ~QtWindows() override;

  SplashControls& CreateSplash() override;
  MainControls& CreateMain() override;
  ExtControls& CreateExt() override;
  HelpControls& CreateHelp() override;
  std::string HelpText() const override;
  void Minimize(WindowName name) override;
  // Hides every window and leaves the event loop with exit code 0.
  void End() override;

  FrmSplashWindow* splash() const;
  FrmMainWindow* main() const;
  FrmExtWindow* ext() const;
  Form1Window* help() const;

 private:
  void ShowOnScreen(WindowName name, ProgramWindow& window) override;
  void HideFromScreen(WindowName name, ProgramWindow& window) override;
  void DeleteLater(WindowName name, std::unique_ptr<ProgramWindow> window) override;

  const platform::DriveMap& drives_;
  platform::Lister& lister_;
  // Handed to deleteLater and not yet deleted; those the event loop never reached go
  // with this service.
  std::vector<QPointer<ProgramWindow>> discarded_;
};

}  // namespace corvane::qt
