// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/common_dialog.h"
#include "controls/drive_list.h"
#include "controls/event.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/movable_window.h"
#include "controls/text_box.h"

namespace corvane {

enum class WindowName { frmSplash, frmMain, frmExt, Form1 };
// How many windows there are: one past the last name.
inline constexpr std::size_t kWindowCount = static_cast<std::size_t>(WindowName::Form1) + 1;

// Each window's controls, reached by their design names. The toolkit (or a test
// model) builds them; the logic only wires events and uses the operations.
struct SplashControls {
  MouseEvent MouseDown;  // a press of any button anywhere on the window
  // The same way on for a user without a mouse: a key the window binds to it
  // (ui/key_bindings.h) or a screen reader's "press" action.
  Event Press;
};

struct MainControls {
  DriveList& drvList;
  FolderList& Dir1;
  FileList& lstdata;
  FileList& filData;
  ListBox& List1;
  CheckBox& Check1;
  Label& lblExt;
  Label& lblMove;
  Label& Label2;
  Button& cmdAdd;
  Button& cmdCreate;
  Button& KewlButtons1;
  Button& KewlButtons2;
  Button& KewlButtons3;
  Button& KewlButtons4;
  Button& KewlButtons5;
  Button& KewlButtons6;
  Button& KewlButtons7;
  CommonDialog& Com1;
  MovableWindow& Window;
};

// lstdata and filData: both follow the folder and the pattern, shown or not.
inline std::array<FileList*, 2> BothFileLists(MainControls& c) {
  return {&c.lstdata, &c.filData};
}

struct ExtControls {
  Label& Label1;
  TextBox& txtExtExt;
  Button& KewlButtons1;  // "Cancel"
  Button& KewlButtons2;  // "OK"
  Label& Label2;
};

struct HelpControls {
  TextBox& Text1;
};

// The windows service: creating, showing, hiding and destroying the four windows,
// minimising, and ending the program. Created windows stay hidden until shown.
// Every toolkit builds it on WindowSlots (controls/window_slots.h).
class Windows {
 public:
  virtual ~Windows() = default;
  // Each name has at most one window. A Create while the window exists returns that
  // window's controls as they are (text, selection, position): only a window
  // destroyed since, or never made, is made afresh.
  virtual SplashControls& CreateSplash() = 0;
  virtual MainControls& CreateMain() = 0;
  virtual ExtControls& CreateExt() = 0;
  virtual HelpControls& CreateHelp() = 0;
  // The help text the program carries with it, CR LF line breaks: Form1's first text.
  virtual std::string HelpText() const = 0;
  // Modeless; a window already shown comes to the front.
  virtual void Show(WindowName name) = 0;
  virtual void Hide(WindowName name) = 0;
  // Discards the window and everything its controls hold.
  virtual void Destroy(WindowName name) = 0;
  // Restoring the window from the taskbar gives the focus back to the control that
  // had it when the window was minimised.
  virtual void Minimize(WindowName name) = 0;
  // Ends the program at once, with every window.
  virtual void End() = 0;

  // Raised after the user closed a window from outside the program (its close box,
  // or the desktop's close command); the toolkit has already destroyed it.
  std::function<void(WindowName)> Closed;
};

}  // namespace corvane
