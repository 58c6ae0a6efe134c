// SPDX-License-Identifier: MIT
#pragma once

#include "win32ui/native.h"

#include <string>

#include "controls/common_dialog.h"
#include "controls/message_box.h"
#include "controls/screen.h"

namespace corvane::win32ui {

// The Save As dialog: GetSaveFileNameW over the stored filter (description|pattern
// pairs separated by bars), default extension and first file name. Each dialog
// starts from the file the user confirmed last.
class Win32CommonDialog : public CommonDialog {
 public:
  Win32CommonDialog(HWND owner, std::string filter, std::string defaultExt, std::string fileName);

  void setCancelError(bool cancelError) override { cancelError_ = cancelError; }
  void setFlags(int flags) override { flags_ = flags; }
  void ShowSave() override;
  std::string FileName() const override { return fileName_; }

  // The filter as the dialog takes it: parts separated and ended by NUL, the list by
  // a second NUL.
  static std::wstring SystemFilter(const std::string& filter);
  // The dialog's OFN_ flags for the program's flags.
  static DWORD SystemFlags(int flags);

 private:
  HWND owner_;
  std::string filter_;
  std::string defaultExt_;
  std::string fileName_;
  bool cancelError_ = false;
  int flags_ = 0;
};

// MessageBoxW with OK only and no icon, owned by the program's active window.
class Win32MessageBox : public MessageBox {
 public:
  void Show(const std::string& text, const std::string& title) override;
};

// Twips per pixel at the system's DPI (15 at 96 dots per inch).
class Win32Screen : public Screen {
 public:
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;
};

}  // namespace corvane::win32ui
