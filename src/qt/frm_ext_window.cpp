// SPDX-License-Identifier: MIT
#include "qt/frm_ext_window.h"

#include <QPalette>

#include "qt/design_layout.h"
#include "qt/system_colors.h"
#include "ui/controls_by_name.h"

namespace corvane::qt {

FrmExtWindow::FrmExtWindow(const QWidget* owner)
    : ProgramWindow(kToolWindow, frmExtDesign()),
      designed_(frmExtDesign(), this, WindowControls::Needs{}) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, InactiveTitleColor());
  setPalette(palette);
  setAutoFillBackground(true);

  const WindowControls& c = designed_;
  controls_ = std::make_unique<ExtControls>(ExtControlsByName(c));
  CentreOver(owner);
}

FrmExtWindow::~FrmExtWindow() = default;

void FrmExtWindow::showEvent(QShowEvent* event) {
  ProgramWindow::showEvent(event);
  // Each opening starts at the first stop of the tab order, the typed extension.
  designed_.widget(FocusOnOpening(frmExtDesign())->name)->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace corvane::qt
