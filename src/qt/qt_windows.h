// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <array>
#include <vector>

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
// at once and deleted once control is back in the event loop, so a window may be
// destroyed from one of its own handlers; from that moment it is no longer reached
// by its name and its controls raise no further events the program sees.
class QtWindows : public Windows {
 public:
  // drives and lister must outlive this; the lister is shared by both file lists.
  QtWindows(const platform::DriveMap& drives, platform::Lister& lister);
  ~QtWindows() override;
  QtWindows(const QtWindows&) = delete;
  QtWindows& operator=(const QtWindows&) = delete;

  SplashControls& CreateSplash() override;
  MainControls& CreateMain() override;
  ExtControls& CreateExt() override;
  HelpControls& CreateHelp() override;
  void Show(WindowName name) override;
  void Hide(WindowName name) override;
  void Destroy(WindowName name) override;
  void Minimize(WindowName name) override;
  // Hides every window and leaves the event loop with exit code 0.
  void End() override;

  // The window of a name while it exists, else null.
  ProgramWindow* window(WindowName name) const;
  FrmSplashWindow* splash() const;
  FrmMainWindow* main() const;
  FrmExtWindow* ext() const;
  Form1Window* help() const;
  bool ended() const { return ended_; }

 private:
  void Adopt(WindowName name, ProgramWindow* window);
  // Forgets the window and deletes it once control is back in the event loop.
  void Discard(WindowName name);

  const platform::DriveMap& drives_;
  platform::Lister& lister_;
  std::array<QPointer<ProgramWindow>, 4> windows_;
  std::vector<QPointer<ProgramWindow>> discarded_;
  bool ended_ = false;
};

}  // namespace corvane::qt
