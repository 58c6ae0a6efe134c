// SPDX-License-Identifier: MIT
#include "ui/design.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace corvane {

// Searches the rows in table order and returns the first row with that name; the thrown message
// names both the control and the window.
const ControlDesign& WindowDesign::control(std::string_view controlName) const {
  for (const ControlDesign& c : controls) {
    if (c.name == controlName) return c;
  }
  throw std::out_of_range("no control " + std::string(controlName) + " in " + std::string(name));
}

namespace {
constexpr FontDesign kSmall{8.25, false};
constexpr FontDesign kBig{13.5, true};
constexpr FontDesign kArrow{9.75, true};
constexpr FontDesign kDefault{};
}  // namespace

// The tables read best one control a line, as designed.
// clang-format off
const WindowDesign& frmMainDesign() {
  using K = ControlKind;
  // Built once on the first call and returned by reference; WindowControls keeps that reference
  // for its whole life.
  static const WindowDesign design{
      "frmMain",
      kAppTitle,
      8625,
      5385,
      {
          {"cmdAdd", K::Button, "Choose Extension", 480, 262, 2655, 255, true, 0, kSmall, Look::BlueButton},
          {"lblMove", K::Label, "Move", 6120, 270, 675, 240, true, 1, {8.25, true}, Look::MoveHandle},
          {"KewlButtons1", K::Button, "X", 8150, 140, 375, 315, true, 2, kBig, Look::BlueButton},
          {"KewlButtons2", K::Button, "-", 7740, 140, 375, 315, true, 3, kBig, Look::BlueButton},
          {"drvList", K::DriveList, "", 360, 960, 1695, 315, true, 4, kDefault, Look::DarkList},
          {"lblExt", K::Label, "*.*", 2160, 960, 735, 310, true, 5, {12, true}, Look::PatternLabel},
          {"Dir1", K::FolderList, "", 420, 1380, 2535, 3690, true, 6, kDefault, Look::DarkList},
          {"lstdata", K::FileList, "", 3540, 1320, 4815, 3735, true, 7, kDefault, Look::SingleFileList},
          {"cmdCreate", K::Button, "Create List", 3360, 262, 2655, 255, true, 8, kSmall, Look::BlueButton},
          {"KewlButtons3", K::Button, "Add Selection", 5280, 960, 1515, 255, false, 9, kSmall, Look::FaceButton},
          {"List1", K::ListBox, "", 6300, 1320, 2055, 3735, false, 10, kDefault, Look::ChosenList},
          {"Check1", K::CheckBox, "Check1", 3600, 1020, 195, 195, true, 11, kDefault, Look::CheckOnly},
          {"Label2", K::Label, "Multi File Selection", 3840, 1020, 1575, 195, true, 12, kDefault, Look::Plain},
          {"filData", K::FileList, "", 3540, 1320, 2295, 3735, false, 13, kDefault, Look::ChosenList},
          {"KewlButtons4", K::Button, "&>", 5880, 2700, 375, 315, false, 14, kArrow, Look::FaceButton},
          {"KewlButtons5", K::Button, "&<", 5880, 3060, 375, 315, false, 15, kArrow, Look::FaceButton},
          {"KewlButtons6", K::Button, "Clear List", 6840, 960, 1515, 255, false, 16, kSmall, Look::FaceButton},
          {"KewlButtons7", K::Button, "Help", 6960, 262, 615, 255, true, 17, kSmall, Look::FaceButton},
          {"Com1", K::CommonDialog, "", 0, 0, 0, 0, false, -1, kDefault, Look::Plain},
      }};
  return design;
}

const WindowDesign& frmExtDesign() {
  using K = ControlKind;
  static const WindowDesign design{
      "frmExt",
      "Extension",
      4035,
      1155,
      {
          {"Label1", K::Label, "Choose Extention:", 60, 120, 2220, 300, true, 0, {12, true}, Look::Plain},
          {"txtExtExt", K::TextBox, "", 2820, 120, 1155, 315, true, 1, kDefault, Look::Plain},
          {"KewlButtons1", K::Button, "Cancel", 720, 600, 1515, 255, true, 2, kSmall, Look::FaceButton},
          {"KewlButtons2", K::Button, "OK", 2460, 600, 1515, 255, true, 3, kSmall, Look::FaceButton},
          {"Label2", K::Label, "Tip: Type ONLY the extension like \"txt\" without quotes", 60, 960, 4095,
           255, true, 4, kDefault, Look::WarningLabel},
      }};
  return design;
}

// clang-format on

const WindowDesign& Form1Design() {
  static const WindowDesign design{
      "Form1",
      "Help",
      8880,
      4725,
      {{"Text1", ControlKind::TextBox, "", 0, 0, 8835, 4695, true, 0, kDefault, Look::Plain}}};
  return design;
}

const WindowDesign& frmSplashDesign() {
  // The splash has no controls, so FocusOnOpening returns null for it.
  static const WindowDesign design{"frmSplash", "Form1", 5355, 4620, {}};
  return design;
}

int Pixels(int twips) {
  // Rounds to the nearest pixel; for example, cmdAdd's top of 262 twips is 17.47 pixels, which
  // gives 17.
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

std::string AccessibleName(const WindowDesign& window, const ControlDesign& control) {
  // The box's own caption is cut off; the label beside it is what the user reads.
  if (window.name == "frmMain" && control.name == "Check1") {
    // This returns "Multi File Selection", the caption of the label beside the box.
    return std::string(window.control("Label2").caption);
  }
  if (window.name == "frmExt" && control.name == "txtExtExt") return "Extension";
  if (window.name == "Form1" && control.name == "Text1") return "Help text";
  // Buttons whose caption is a sign are read out by what they do; the sign stays
  // their caption.
  if (window.name == "frmMain") {
    if (control.name == "KewlButtons1") return "Close";
    if (control.name == "KewlButtons2") return "Minimise";
    if (control.name == "KewlButtons4") return "Add selected files to the chosen list";
    if (control.name == "KewlButtons5") return "Remove selected files from the chosen list";
  }
  // Drops every '&', so "&>" and "&<" would read as ">" and "<" if the frmMain names above had not
  // already caught them.
  if (!control.caption.empty()) {
    std::string name;
    for (char ch : control.caption) {
      if (ch != '&') name += ch;
    }
    return name;
  }
  // Only controls without a caption get here: drvList reads "Drives", Dir1 "Folders", lstdata and
  // filData both read "Files", and List1 reads "Chosen files"; Com1 falls back to its own name.
  switch (control.kind) {
    case ControlKind::DriveList:
      return "Drives";
    case ControlKind::FolderList:
      return "Folders";
    case ControlKind::FileList:
      return "Files";
    case ControlKind::ListBox:
      return "Chosen files";
    case ControlKind::TextBox:
      return "Text";
    default:
      return std::string(control.name);
  }
}

int CaptionRoom(const WindowDesign& window, const ControlDesign& control) {
  int room = control.width;
  for (const ControlDesign& other : window.controls) {
    // Controls with no size, such as Com1, can never cut a caption short.
    if (&other == &control || other.width <= 0 || other.height <= 0) continue;
    const bool overlapsRows =
        other.top < control.top + control.height && control.top < other.top + other.height;
    // The room can only shrink, and a later control must start inside the room already cut, so the
    // nearest control on the right wins whatever the table order.
    const bool startsInside = other.left > control.left && other.left < control.left + room;
    // Label2 runs from 3840 to 5415 across rows 1020 to 1215, and KewlButtons3 starts at 5280 on
    // rows 960 to 1215, so the room becomes 1440 twips; Check1's right edge at 3795 does not reach
    // Label2.
    if (overlapsRows && startsInside) room = other.left - control.left;
  }
  return room;
}

bool TakesFocus(const ControlDesign& control) {
  // Com1's tab of -1 keeps it out of the order, and labels such as lblMove stay out even though
  // they hold tab numbers.
  return control.tab >= 0 && control.kind != ControlKind::Label;
}

const ControlDesign* FocusOnOpening(const WindowDesign& window) {
  const ControlDesign* first = nullptr;
  for (const ControlDesign& control : window.controls) {
    // The strict comparison keeps the earlier row on equal tabs; frmMain opens on cmdAdd, and
    // frmExt on txtExtExt because Label1 is a label.
    if (control.visible && TakesFocus(control) && (!first || control.tab < first->tab)) {
      first = &control;
    }
  }
  return first;
}

Colours ColoursOf(Look look) {
  switch (look) {
    case Look::Plain:
    case Look::BlueButton:
    case Look::FaceButton:
    case Look::CheckOnly:
      // An empty Colours leaves both the background and the text to the toolkit.
      return {};
    // The two labels stand without a background on the dark art of the main window,
    // where the window-text and menu-text colours (black on the usual schemes) could
    // not be read: they are drawn in the light menu colour instead.
    case Look::MoveHandle:
    case Look::PatternLabel:
      return {std::nullopt, Colour::Menu};
    case Look::DarkList:
      return {Colour::Black, Colour::Menu};
    case Look::SingleFileList:
      return {Colour::Black, Colour::White};
    case Look::ChosenList:
      return {Colour::MenuText, Colour::Menu};
    case Look::WarningLabel:
      return {std::nullopt, Colour::Red};
  }
  // Every named look returns inside the switch, so only a value outside the enumerators reaches
  // this line.
  return {};
}

}  // namespace corvane
