// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "controls/diagnostics.h"
#include "controls/message_box.h"
#include "controls/windows.h"

namespace corvane {

// The "Extension" dialog's two buttons. The dialog holds nothing but its typed text;
// "OK" turns it into the file pattern of both file lists.
class FrmExt {
 public:
  // close destroys the dialog; showMain shows the main window.
  FrmExt(ExtControls& ext, MainControls& main, MessageBox& messages, Diagnostics& log,
         std::function<void()> close, std::function<void()> showMain);
  // The dialog's buttons no longer reach this object.
  ~FrmExt();
  FrmExt(const FrmExt&) = delete;
  FrmExt& operator=(const FrmExt&) = delete;

  void OK_Click();      // KewlButtons2
  void Cancel_Click();  // KewlButtons1

 private:
  ExtControls& ext_;
  MainControls& main_;
  MessageBox& messages_;
  Diagnostics& log_;
  std::function<void()> close_;
  std::function<void()> showMain_;
};

}  // namespace corvane
