// SPDX-License-Identifier: MIT
#include "app/frm_main.h"

#include <optional>

#include "browse/navigation.h"
#include "browse/start_folder.h"
#include "chosen/chosen_list.h"
#include "output/create_list.h"
#include "shared/form_move.h"
#include "ui/view_modes.h"

namespace corvane {

// The controls, services and mover are held by reference and must outlive this object; each
// handler lambda captures this and reads them only when its event fires.
FrmMain::FrmMain(MainControls& controls, Services& services, FormMove& formMove)
    : c_(controls), s_(services), formMove_(formMove) {
  c_.Check1.Click = [this] { Check1_Click(c_, s_.Log); };
  c_.drvList.Change = [this] { drvList_Change(c_, s_.DriveTypes); };
  c_.Dir1.Change = [this] { Dir1_Change(c_); };
  c_.cmdCreate.Click = [this] {
    // The greyed value is neither mode: Create List then does nothing.
    if (const std::optional<ViewMode> mode = ViewModeOf(c_.Check1)) cmdCreate_Click(c_, s_, *mode);
  };
  c_.KewlButtons3.Click = [this] { KewlButtons3_Click(c_); };
  c_.KewlButtons4.Click = [this] { KewlButtons4_Click(c_, s_.Log); };
  c_.KewlButtons5.Click = [this] { KewlButtons5_Click(c_, s_.Log); };
  c_.KewlButtons6.Click = [this] { KewlButtons6_Click(c_); };
  c_.lstdata.DblClick = [this] { lstdata_DblClick(c_); };
  // Only the button reaches the mover; the shift state and the two coordinates are dropped, and
  // the mover gets the cursor service instead.
  c_.lblMove.MouseDown = [this](int button, int, float, float) {
    formMove_.lblMove_MouseDown(button, s_.Pointer);
  };
  c_.lblMove.MouseMove = [this](int button, int, float, float) {
    formMove_.lblMove_MouseMove(button, s_.Pointer, c_.Window);
  };
}

// Delegates to the shared load handler, which sets the folder Dir1 opens at.
void FrmMain::Form_Load() {
  corvane::Form_Load(c_, s_, formMove_);
}

// Forwards to the free function with the services' drive-type query, so both names answer alike.
int FrmMain::Drive_Type(const std::string& DriveLetter) {
  return corvane::Drive_Type(s_.DriveTypes, DriveLetter);
}

void FrmMain::AddUnique(ListBox& lst, const std::vector<std::string>& str) {
  corvane::AddUnique(lst, str);
}

}  // namespace corvane
