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

  // The window's two given procedures, kept under their given names as the window's
  // public surface although no handler calls them through the window: the handlers
  // call corvane::Drive_Type (browse/start_folder.h) and corvane::AddUnique
  // (chosen/chosen_list.h) directly, and the tests reach them here by name.
  int Drive_Type(const std::string& DriveLetter);
  void AddUnique(ListBox& lst, const std::vector<std::string>& str);

  MainControls& controls() { return c_; }

 private:
  MainControls& c_;
  Services& s_;
  FormMove& formMove_;
};

}  // namespace corvane
