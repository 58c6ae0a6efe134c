// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include "controls/diagnostics.h"

namespace corvane {

// What happens to a failure that no handler caught, where its event entered the
// program from the toolkit: it is logged and dropped, and the program goes on with
// the next event. It must never unwind into the toolkit's event dispatch. A
// programming error (std::logic_error) is no failure of the system: a debug build
// stops on it at once, with its message, instead of going on.
template <class Call>
void AtEventEntry(Diagnostics& log, Call&& call) noexcept {
  try {
    std::forward<Call>(call)();
  } catch (const std::logic_error& error) {
#ifndef NDEBUG
    std::terminate();  // reports the exception being handled
#else
    log.Dropped(error.what());
#endif
  } catch (const std::exception& failure) {
    log.Dropped(failure.what());
  }
}

}  // namespace corvane
