// SPDX-License-Identifier: MIT
#include "browse/frm_ext.h"

#include "browse/extension_pattern.h"

#include <utility>

#include "controls/failure_styles.h"

namespace corvane {

FrmExt::FrmExt(ExtControls& ext, MainControls& main, MessageBox& messages, Diagnostics& log,
               std::function<void()> close, std::function<void()> showMain)
    : ext_(ext),
      main_(main),
      messages_(messages),
      log_(log),
      close_(std::move(close)),
      showMain_(std::move(showMain)) {
  ext_.KewlButtons2.Click = [this] { OK_Click(); };
  ext_.KewlButtons1.Click = [this] { Cancel_Click(); };
}

// The window may outlive its logic until the toolkit discards it.
FrmExt::~FrmExt() {
  ext_.KewlButtons2.Click = nullptr;
  ext_.KewlButtons1.Click = nullptr;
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
  for (FileList* list : BothFileLists(main_)) {
    ResumeNext(log_, [&] { list->setPattern(main_.lblExt.Caption()); });
  }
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
