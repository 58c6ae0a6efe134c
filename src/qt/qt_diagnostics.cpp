// SPDX-License-Identifier: MIT
#include "qt/qt_diagnostics.h"

#include <QString>

namespace corvane::qt {

// Info and more severe messages are on by default; debug messages need a logging rule.
Q_LOGGING_CATEGORY(lcCorvane, "corvane", QtInfoMsg)

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtDiagnostics::Skipped(std::string_view description) {
  // noquote keeps the quotes QDebug would put around a string out of the message.
  qCDebug(lcCorvane).noquote() << "a step failed and was skipped:" << Text(description);
}

void QtDiagnostics::Dropped(std::string_view description) {
  qCWarning(lcCorvane).noquote() << "an event handler failed:" << Text(description);
}

QtDiagnostics& EventDiagnostics() {
  // Built on the first call and shared by every later caller.
  static QtDiagnostics diagnostics;
  return diagnostics;
}

}  // namespace corvane::qt
