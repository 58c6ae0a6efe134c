#include "qt/frm_ext_window.h"

#include <QPalette>

#include "qt/design_layout.h"
#include "qt/system_colors.h"

namespace corvane::qt {

FrmExtWindow::FrmExtWindow(const QWidget* owner)
    : ProgramWindow(kToolWindow, frmExtDesign()),
      designed_(frmExtDesign(), this, WindowControls::Needs{}) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, InactiveTitleColor());
  setPalette(palette);
  setAutoFillBackground(true);

  const WindowControls& c = designed_;
  controls_ = std::make_unique<ExtControls>(ExtControls{
      .Label1 = c.get<Label>("Label1"),
      .txtExtExt = c.get<TextBox>("txtExtExt"),
      .KewlButtons1 = c.get<Button>("KewlButtons1"),
      .KewlButtons2 = c.get<Button>("KewlButtons2"),
      .Label2 = c.get<Label>("Label2"),
  });
  CentreOver(owner);
}

FrmExtWindow::~FrmExtWindow() = default;

void FrmExtWindow::showEvent(QShowEvent* event) {
  ProgramWindow::showEvent(event);
  designed_.widget("txtExtExt")->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace corvane::qt
