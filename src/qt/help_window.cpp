#include "qt/help_window.h"

#include "qt/art.h"
#include "qt/design_layout.h"

namespace corvane::qt {

namespace {

constexpr Qt::WindowFlags kToolWindow =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace

HelpWindow::HelpWindow(const QWidget* owner)
    : ProgramWindow(kToolWindow),
      designed_(Form1Design(), this, WindowControls::Needs{nullptr, nullptr, true}) {
  const WindowDesign& design = Form1Design();
  setWindowTitle(
      QString::fromUtf8(design.caption.data(), static_cast<qsizetype>(design.caption.size())));
  setFixedSize(ClientSize(design));
  designed_.widget("Text1")->setAccessibleName(QStringLiteral("Help text"));

  controls_ = std::unique_ptr<HelpControls>(new HelpControls{designed_.get<TextBox>("Text1")});
  controls_->Text1.setText(ReadTextResource(QString::fromLatin1(kHelpText)).toStdString());
  CentreOver(owner);
}

HelpWindow::~HelpWindow() = default;

}  // namespace corvane::qt
