// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/services.h"
#include "controls/windows.h"

namespace corvane {

class FormMove;

// The main window's logic: its controls' events wired to the handlers of each
// subsystem. The buttons that reach other windows ("Choose Extension", "X", "-",
// "Help") are wired by the App, which owns the windows.
class FrmMain {
 public:
  FrmMain(MainControls& controls, Services& services, FormMove& formMove);
  FrmMain(const FrmMain&) = delete;
  FrmMain& operator=(const FrmMain&) = delete;

  void Form_Load();
  int Drive_Type(const std::string& DriveLetter);
  void AddUnique(ListBox& lst, const std::vector<std::string>& str);

  MainControls& controls() { return c_; }

 private:
  MainControls& c_;
  Services& s_;
  FormMove& formMove_;
};

}  // namespace corvane
