// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "app/app.h"
#include "controls/services.h"
#include "controls/windows.h"

namespace corvane {

// What a toolkit lends the program beside its windows. It outlives the program.
struct ToolkitServices {
  MessageBox& messages;
  // The cursor comes from the toolkit: its positions are in the same pixels as the
  // toolkit's window positions, also on a scaled screen.
  Cursor& cursor;
  Screen& screen;
  Diagnostics& log;
};

// Makes the toolkit's windows service; called once.
using WindowFactory = std::function<std::unique_ptr<Windows>()>;

// The program put together: the platform's and the toolkit's services, the toolkit's
// windows, and the App that wires their events to the handlers. Every front-end runs
// the program this way and adds only its event loop; the end-to-end tests and the
// start probes run it the same way.
class Program {
 public:
  Program(PlatformServices platform, const ToolkitServices& toolkit,
          const WindowFactory& makeWindows);
  // Over services that the caller owns and that outlive the program: a test's
  // scripted ones.
  Program(const Services& services, const WindowFactory& makeWindows);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the splash window; the rest happens in the toolkit's event loop.
  void Start() { app_.Start(); }

  Windows& windows() { return *windows_; }
  App& app() { return app_; }
  Services& services() { return services_; }

 private:
  PlatformServices platform_;
  Services services_;
  std::unique_ptr<Windows> windows_;
  App app_;
};

}  // namespace corvane
