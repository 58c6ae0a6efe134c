#include "browse/extension_dialog.h"

#include "browse/extension_pattern.h"

#include <utility>

#include "controls/failure_styles.h"

namespace corvane {

FrmExt::FrmExt(ExtControls& ext, MainControls& main, MessageBox& messages,
               std::function<void()> close, std::function<void()> showMain)
    : ext_(ext),
      main_(main),
      messages_(messages),
      close_(std::move(close)),
      showMain_(std::move(showMain)) {
  ext_.KewlButtons2.Click = [this] { OK_Click(); };
  ext_.KewlButtons1.Click = [this] { Cancel_Click(); };
}

void FrmExt::OK_Click() {
  const std::string typed = ext_.txtExtExt.Text();
  if (typed.empty()) {
    messages_.Show("No extension!", "Error!");
    return;
  }
  main_.lblExt.setCaption(ExtensionPattern(typed));
  // A folder that vanished fails the refresh; the pattern is still taken, and the
  // next folder change applies it.
  ResumeNext([&] { main_.lstdata.setPattern(main_.lblExt.Caption()); });
  ResumeNext([&] { main_.filData.setPattern(main_.lblExt.Caption()); });
  const auto close = close_;
  close();  // this object is gone from here on
}

void FrmExt::Cancel_Click() {
  const auto close = close_;
  const auto showMain = showMain_;
  close();  // this object is gone from here on
  showMain();
}

}  // namespace corvane
