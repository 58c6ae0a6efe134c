// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

namespace corvane::qttest {

// Arms an answer to the next modal dialog: once a visible modal widget of the class
// (any class when null) is active, polled from whatever event loop the blocking
// call runs, act on it as a user would. Call before the blocking call. A dialog that
// has not come after thirty seconds fails the test. Let act answer the dialog first
// and keep the checks for after the blocking call; a dialog that a failed check left
// open is cancelled, so the test ends with its failure instead of waiting for its
// time limit.
void WhenModal(const std::function<void(QWidget*)>& act, const char* className = nullptr);

// Clicks the standard button (QMessageBox::StandardButton or
// QDialogButtonBox::StandardButton, which share their values) of a dialog.
void ClickButton(QWidget* dialog, int standardButton);

}  // namespace corvane::qttest
