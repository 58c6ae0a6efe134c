// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <optional>
#include <string>

namespace corvane::uitest {

// Stands between the program and the system's accessibility annotations
// (IAccPropServices): every name the program hands the system for a window is kept,
// then passed on to the system's own service, with that service's answer. On Windows
// the service keeps the name and the system reads it out; Wine 8's answers E_NOTIMPL
// and keeps nothing, so there the handing over is all that can be seen. Call once,
// after COM is set up and before the first window: the program takes the service once
// a process.
void RecordAnnotations();
// Whether the recorder stands between the program and the system.
bool AnnotationsRecorded();

// A name handed to the system for a window's accessible element.
struct Annotation {
  DWORD object = 0;  // OBJID_CLIENT for the window's own element
  DWORD child = 0;   // CHILDID_SELF for the element itself
  std::wstring text;
  HRESULT answer = E_FAIL;  // what the system's service answered
};

// The last accessible name handed to the system for a window; none when none was.
std::optional<Annotation> AnnotatedName(HWND window);

}  // namespace corvane::uitest
