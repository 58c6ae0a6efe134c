// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "ui/design.h"
#include "win32ui/child_control.h"

namespace corvane::win32ui {

class TopWindow;
class Win32CommonDialog;

// A window's controls built from its design table: for every row a control placed
// as the row says, with its font, colours, first visibility and accessible name,
// in the table's tab order; reached by the row's name.
class WindowControls {
 public:
  struct Needs {
    const paths::DriveMap* drives = nullptr;  // for drive, folder and file lists
    listing::Lister* lister = nullptr;        // for file lists
    bool multiLineText = false;               // text boxes are multi-line
  };

  WindowControls(TopWindow& window, const Needs& needs);
  ~WindowControls();
  WindowControls(const WindowControls&) = delete;
  WindowControls& operator=(const WindowControls&) = delete;

  // The control of a row; throws std::out_of_range for a name the design lacks or a
  // row without a window (the save dialog).
  ChildControl& control(std::string_view name) const;
  HWND hwnd(std::string_view name) const { return control(name).hwnd(); }

  // The row's adapter as the interface T.
  template <class T>
  T& get(std::string_view name) const {
    T* adapter = dynamic_cast<T*>(&control(name));
    if (!adapter) throw std::logic_error("control " + std::string(name) + " has the wrong kind");
    return *adapter;
  }
  Win32CommonDialog& saveDialog() const { return *saveDialog_; }

 private:
  void Build(const ControlDesign& control, int id, const Needs& needs);

  TopWindow& window_;
  std::map<std::string_view, ChildControl*> controls_;
  std::unique_ptr<Win32CommonDialog> saveDialog_;
};

// Names the control for screen readers (the accessibility annotation of its window).
void SetAccessibleName(HWND control, const std::string& name);
// The name SetAccessibleName gave a window last; empty when none. Kept by the
// program, whatever the system's accessibility layer makes of the annotation.
std::string GivenAccessibleName(HWND control);

}  // namespace corvane::win32ui
