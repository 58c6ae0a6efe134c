// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

#include "controls/diagnostics.h"

namespace corvane::qt {

// The program's own logging category, "corvane". Its debug messages are off unless
// switched on (QT_LOGGING_RULES="corvane.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcCorvane)

// The diagnostics written to Qt's message handler: skipped failures as debug
// messages, dropped ones as warnings, both under lcCorvane.
class QtDiagnostics : public Diagnostics {
 public:
  void Skipped(std::string_view description) override;
  void Dropped(std::string_view description) override;
};

// The sink of the toolkit's event entry, which widgets reach without the program's
// services. It holds no state.
QtDiagnostics& EventDiagnostics();

}  // namespace corvane::qt
