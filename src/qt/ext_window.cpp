/*
 * Builds the extension tool window from the frmExt design, whose WindowControls member creates the
 * widgets before the body runs. The constructor then paints the background in the inactive-title
 * colour, gives the text box a spoken name, binds the designed controls by name into ExtControls
 * and centres the window over its owner. Each showing puts the focus back in the text box.
 */
#include "qt/ext_window.h"

#include <QPalette>

#include "qt/design_layout.h"
#include "qt/system_colors.h"

namespace corvane::qt {

ExtWindow::ExtWindow(const QWidget* owner)
    : ProgramWindow(kToolWindow, frmExtDesign()),
      designed_(frmExtDesign(), this, WindowControls::Needs{}) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, InactiveTitleColor());
  setPalette(palette);
  // Without auto-fill the Window colour set just above would not be painted behind the controls.
  setAutoFillBackground(true);
  designed_.widget("txtExtExt")->setAccessibleName(QStringLiteral("Extension"));

  const WindowControls& c = designed_;
  controls_ = std::unique_ptr<ExtControls>(new ExtControls{
      c.get<Label>("Label1"), c.get<TextBox>("txtExtExt"), c.get<Button>("KewlButtons1"),
      c.get<Button>("KewlButtons2"), c.get<Label>("Label2")});
  CentreOver(owner);
}

ExtWindow::~ExtWindow() = default;

void ExtWindow::showEvent(QShowEvent* event) {
  ProgramWindow::showEvent(event);
  // Runs on every showing, not only the first, so a reopened window starts in the text box again.
  designed_.widget("txtExtExt")->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace corvane::qt
