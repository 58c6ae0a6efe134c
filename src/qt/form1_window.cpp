// SPDX-License-Identifier: MIT
#include "qt/form1_window.h"

#include "qt/design_layout.h"

namespace corvane::qt {

// Built with no drive map or lister; only Text1 is bound into HelpControls, and the window is
// centred after its controls exist.
Form1Window::Form1Window(const QWidget* owner)
    : ProgramWindow(kToolWindow, Form1Design()),
      designed_(Form1Design(), this, WindowControls::Needs{nullptr, nullptr, true}) {
  controls_ =
      std::make_unique<HelpControls>(HelpControls{.Text1 = designed_.get<TextBox>("Text1")});
  CentreOver(owner);
}

Form1Window::~Form1Window() = default;

}  // namespace corvane::qt
