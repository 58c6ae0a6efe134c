// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "ui/design.h"

class QWidget;

namespace corvane::qt {

// A window's controls built from its design table: for every row a widget placed
// as the row says, and the adapter that shows it to the program's logic, both
// reached by the row's name. The tab order is the table's.
class WindowControls {
 public:
  struct Needs {
    const paths::DriveMap* drives = nullptr;  // for drive, folder and file lists
    listing::Lister* lister = nullptr;        // for file lists
    bool multiLineText = false;               // text boxes are multi-line
  };

  WindowControls(const WindowDesign& design, QWidget* window, const Needs& needs);
  ~WindowControls();
  WindowControls(const WindowControls&) = delete;
  WindowControls& operator=(const WindowControls&) = delete;

  // The widget of a row; null for a control without one (the save dialog). Throws
  // std::out_of_range for a name the design does not hold.
  QWidget* widget(std::string_view name) const;

  // The adapter of a row as the interface T; throws when the row has none of that kind.
  template <class T>
  T& get(std::string_view name) const {
    T* adapter = dynamic_cast<T*>(adapterOf(name));
    if (!adapter) throw std::logic_error("control " + std::string(name) + " has the wrong kind");
    return *adapter;
  }

  const WindowDesign& design() const { return design_; }

 private:
  QObject* adapterOf(std::string_view name) const;
  void Build(const ControlDesign& control, QWidget* window, const Needs& needs);
  void ApplyTabOrder();

  const WindowDesign& design_;
  std::map<std::string_view, QWidget*> widgets_;
  std::map<std::string_view, std::unique_ptr<QObject>> adapters_;
};

}  // namespace corvane::qt
