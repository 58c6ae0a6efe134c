/*
 * Builds the help window from the Form1 design, names its text box for screen readers, binds it
 * into HelpControls, fills it with the help text read from a resource and centres the window over
 * its owner.
 */
#include "qt/help_window.h"

#include "qt/art.h"
#include "qt/design_layout.h"

namespace corvane::qt {

HelpWindow::HelpWindow(const QWidget* owner)
    : ProgramWindow(kToolWindow, Form1Design()),
      designed_(Form1Design(), this, WindowControls::Needs{nullptr, nullptr, true}) {
  designed_.widget("Text1")->setAccessibleName(QStringLiteral("Help text"));

  controls_ = std::unique_ptr<HelpControls>(new HelpControls{designed_.get<TextBox>("Text1")});
  controls_->Text1.setText(ReadTextResource(QString::fromLatin1(kHelpText)).toStdString());
  CentreOver(owner);
}

HelpWindow::~HelpWindow() = default;

}  // namespace corvane::qt
