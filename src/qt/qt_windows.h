// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "controls/window_slots.h"
#include "controls/windows.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"

namespace corvane::qt {

class FrmExtWindow;
class Form1Window;
class FrmMainWindow;
class ProgramWindow;
class FrmSplashWindow;

// corvane::Windows over the four Qt windows. A window the program destroys is hidden
// at once and deleted once control is back in the event loop (deleteLater), so a
// window may be destroyed from one of its own handlers.
class QtWindows : public WindowSlots<ProgramWindow> {
 public:
  // drives and lister must outlive this; the lister is shared by both file lists.
  QtWindows(const paths::DriveMap& drives, listing::Lister& lister);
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

  const paths::DriveMap& drives_;
  listing::Lister& lister_;
  // Handed to deleteLater and not yet deleted; those the event loop never reached go
  // with this service.
  std::vector<QPointer<ProgramWindow>> discarded_;
};

}  // namespace corvane::qt
