// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include "controls/diagnostics.h"
#include "controls/event.h"

namespace corvane::win32ui {

// Where events enter the program from Windows: a failure no handler caught is logged
// and dropped there, never unwound into the system's message dispatch.
void RaiseFromWin32(const Event& event);
void RaiseFromWin32(const MouseEvent& event, int button, int shift, float x, float y);

// The Shift/Ctrl/Alt state as the logic counts it (1, 2, 4), and the mouse buttons
// held (1 left, 2 right, 4 middle), from a mouse message's wParam.
int ShiftState();
int ButtonSet(WPARAM mouseKeys);

// Failures let go: to the debugger's output, nothing the user sees.
class Win32Diagnostics : public Diagnostics {
 public:
  void Skipped(std::string_view description) override;
  void Dropped(std::string_view description) override;
};
Win32Diagnostics& EventDiagnostics();

}  // namespace corvane::win32ui
