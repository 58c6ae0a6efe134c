// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/title.h"

namespace corvane {

// A window's design as plain data, in twips (15 to a pixel at 96 dots per inch).
// The toolkit lays every window out from these tables and tests hold it to them.

enum class ControlKind {
  Button,
  Label,
  CheckBox,
  TextBox,
  DriveList,
  FolderList,
  FileList,
  ListBox,
  CommonDialog,
};

// Looks of the program's controls, named after what they draw.
enum class Look {
  Plain,           // the toolkit's defaults
  BlueButton,      // the "blue" button style
  FaceButton,      // the "face" button style
  MoveHandle,      // lblMove: light text (see ColoursOf), four-way move pointer
  DarkList,        // black background, text in the system menu colour
  PatternLabel,    // lblExt: light text (see ColoursOf)
  SingleFileList,  // lstdata: black background, white text, one entry selectable
  ChosenList,      // List1, filData: menu-text background, menu-colour text; extended selection
  CheckOnly,       // Check1: only the box shows
  WarningLabel,    // frmExt's tip: red text
};

struct FontDesign {
  double points = 0;  // 0: the toolkit's default font
  bool bold = false;
};

struct ControlDesign {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;      // caption or first text, as stored (access keys with '&')
  int left, top, width, height;  // twips
  bool visible;
  int tab;  // focus order; -1 when the control has no place in it
  FontDesign font;
  Look look;
};

struct WindowDesign {
  std::string_view name;
  std::string_view caption;
  int clientWidth, clientHeight;  // twips
  std::vector<ControlDesign> controls;

  const ControlDesign& control(std::string_view controlName) const;
};

// The save dialog's settings, stored with the main window's controls (Com1): two
// choices of description and pattern, the default extension and the first file name.
struct SaveDialogDesign {
  const char* filter;
  const char* defaultExt;
  const char* fileName;
};
inline constexpr SaveDialogDesign kSaveDialog{"Text Files *.txt | *.txt|All Files *.* | *.*", "txt",
                                              "List"};

inline constexpr int kTwipsPerPixel = 15;

// The splash window's name for a screen reader: the picture says "click", this says
// every way on.
inline constexpr std::string_view kSplashAccessibleName =
    "Corvane: press Enter or Space, or click, to continue";

// Twips to device-independent pixels (96 dots per inch), to the nearest pixel.
int Pixels(int twips);

// The name a screen reader gives a control: its caption without access-key marks,
// else its role ("Files"); a few controls are named after what the window shows
// for them (the check box after the label beside it), and the buttons captioned
// with a sign after what they do ("X" is "Close").
std::string AccessibleName(const WindowDesign& window, const ControlDesign& control);

// The width in twips that a control's caption may take: its box, up to the first
// other control that stands over it from the right ("Add Selection" over the end of
// "Multi File Selection"), whether or not that control shows in the current mode.
int CaptionRoom(const WindowDesign& window, const ControlDesign& control);

// Whether the control is a stop of the Tab key: it has a place in the tab order and
// is no label (labels never take the focus, whatever their place in the table).
bool TakesFocus(const ControlDesign& control);

// The control that has the focus when the window opens: of those visible at load that
// take the focus, the first in the tab order; null when there is none.
const ControlDesign* FocusOnOpening(const WindowDesign& window);

// The colours a design names: the desktop's system colours, and three fixed ones.
enum class Colour { Black, White, Red, Menu, MenuText, InactiveTitle };

// A look's background and text colours; none where the toolkit's default stands.
struct Colours {
  std::optional<Colour> background;
  std::optional<Colour> text;
};
Colours ColoursOf(Look look);

const WindowDesign& frmMainDesign();
const WindowDesign& frmExtDesign();
const WindowDesign& Form1Design();
const WindowDesign& frmSplashDesign();

}  // namespace corvane
