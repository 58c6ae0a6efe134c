// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

namespace corvane::qttest {

// Arms an answer to the next modal dialog: once a visible modal widget of the class
// (any class when null) is active, polled from whatever event loop the blocking
// call runs, act on it as a user would. Call before the blocking call. Gives up
// after a few seconds, so a missing dialog fails the test instead of hanging it.
void WhenModal(const std::function<void(QWidget*)>& act, const char* className = nullptr);

// Clicks the standard button (QMessageBox::StandardButton or
// QDialogButtonBox::StandardButton, which share their values) of a dialog.
void ClickButton(QWidget* dialog, int standardButton);

}  // namespace corvane::qttest
