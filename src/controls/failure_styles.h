// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

#include "controls/diagnostics.h"
#include "controls/failure.h"
#include "controls/message_box.h"

namespace corvane {

// The three ways a handler meets a failure. Each handler uses exactly one. A failure
// let go leaves a trace in the diagnostics; the user sees nothing of it.

// Resume-next: a failing step is skipped and the handler goes on with the next one.
template <class Step>
void ResumeNext(Diagnostics& log, Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const Failure& failure) {
    log.Skipped(failure.what());
  }
}

// Resume-next for a test: a test that fails enters the branch that runs when the
// test holds, so a failing test counts as true.
template <class Test>
bool ResumeNextTest(Diagnostics& log, Test&& test) {
  try {
    return static_cast<bool>(std::forward<Test>(test)());
  } catch (const Failure& failure) {
    log.Skipped(failure.what());
    return true;
  }
}

// Silent end: the first failure ends the whole handler, without a message.
template <class Body>
void SilentEnd(Diagnostics& log, Body&& body) {
  ResumeNext(log, std::forward<Body>(body));
}

// The fixed text before the system's description; its typo and trailing blank are
// what users of the program have always seen.
inline constexpr const char* kErrorPrefix = "An error has occured ";

// Own message: the failure is caught and shown with the system's description.
// Returns false when a failure was shown.
template <class Body>
bool OwnMessage(MessageBox& box, const std::string& title, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const Failure& failure) {
    box.Show(std::string(kErrorPrefix) + failure.description(), title);
    return false;
  }
}

}  // namespace corvane
