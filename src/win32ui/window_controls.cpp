// SPDX-License-Identifier: MIT
#include "win32ui/window_controls.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "win32ui/kewl_button.h"
#include "win32ui/text.h"
#include "win32ui/top_window.h"
#include "win32ui/win32_check_box.h"
#include "win32ui/win32_drive_list.h"
#include "win32ui/win32_file_list.h"
#include "win32ui/win32_folder_list.h"
#include "win32ui/win32_label.h"
#include "win32ui/win32_list_box.h"
#include "win32ui/win32_services.h"
#include "win32ui/win32_text_box.h"

namespace corvane::win32ui {

namespace {

// Each id is kFirstId plus the control's row in the design table, not its creation order. For
// example, row 2 gets 1002 even when it is made first.
constexpr int kFirstId = 1000;

template <class T>
T& Need(T* dependency, std::string_view control) {
  if (!dependency) {
    throw std::logic_error("control " + std::string(control) + " needs the file system");
  }
  return *dependency;
}

// COM is set up by SetUpProcess.
IAccPropServices* AccessibilityAnnotations() {
  // The service is made once, on the first call; a failure caches null, so later calls do not try
  // again and names are only kept in GivenNames.
  static IAccPropServices* services = [] {
    IAccPropServices* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&created)))) {
      created = nullptr;
    }
    return created;
  }();
  return services;
}

}  // namespace

namespace {

std::map<HWND, std::string>& GivenNames() {
  static std::map<HWND, std::string> names;
  return names;
}

}  // namespace

std::string GivenAccessibleName(HWND control) {
  const auto found = GivenNames().find(control);
  return found == GivenNames().end() ? std::string() : found->second;
}

void SetAccessibleName(HWND control, const std::string& name) {
  // The name is recorded before the service check, so GivenAccessibleName reports it even when the
  // accessibility service could not be made.
  GivenNames()[control] = name;
  IAccPropServices* services = AccessibilityAnnotations();
  if (!services) return;
  const std::wstring text = Wide(name);
  // The name is set on the window's client object itself (OBJID_CLIENT, CHILDID_SELF), and the
  // call's result is not checked.
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                           text.c_str());
}

WindowControls::WindowControls(TopWindow& window, const Needs& needs) : window_(window) {
  const WindowDesign& design = window.design();
  // Windows moves the focus in the order the controls were made: make them in the
  // table's tab order, those without a place in it last.
  std::vector<const ControlDesign*> order;
  for (const ControlDesign& control : design.controls) order.push_back(&control);
  // A negative tab means no place in the tab order, so it sorts as INT32_MAX and goes last; the
  // stable sort keeps table order among equal tabs. For example, tabs 2, -1, 0 on rows 0 to 2
  // build rows 2, 0, 1 with ids 1002, 1000, 1001.
  std::stable_sort(order.begin(), order.end(), [](const ControlDesign* a, const ControlDesign* b) {
    const int ta = a->tab < 0 ? INT32_MAX : a->tab;
    const int tb = b->tab < 0 ? INT32_MAX : b->tab;
    return ta < tb;
  });
  for (const ControlDesign* control : order) {
    // The pointer's distance into design.controls gives its table row, which keeps the id tied to
    // the row.
    const auto row = static_cast<int>(control - design.controls.data());
    Build(*control, kFirstId + row, needs);
  }
}

WindowControls::~WindowControls() = default;

void WindowControls::Build(const ControlDesign& control, int id, const Needs& needs) {
  std::unique_ptr<ChildControl> built;
  switch (control.kind) {
    case ControlKind::Button:
      built = std::make_unique<KewlButton>(window_, control, id);
      break;
    case ControlKind::Label:
      built = std::make_unique<Win32Label>(window_, control, id);
      break;
    case ControlKind::CheckBox:
      built = std::make_unique<Win32CheckBox>(window_, control, id);
      break;
    case ControlKind::TextBox: {
      auto text = std::make_unique<Win32TextBox>(window_, control, id, needs.multiLineText);
      // The caption goes through setText after creation, so a multi-line box gets its CR LF line
      // breaks.
      if (!control.caption.empty()) text->setText(std::string(control.caption));
      built = std::move(text);
      break;
    }
    case ControlKind::DriveList:
      built =
          std::make_unique<Win32DriveList>(window_, control, id, Need(needs.drives, control.name));
      break;
    case ControlKind::FolderList:
      built = std::make_unique<Win32FolderList>(
          window_, control, id, Need(needs.drives, control.name), Need(needs.lister, control.name));
      break;
    case ControlKind::FileList:
      built = std::make_unique<Win32FileList>(
          window_, control, id, Need(needs.lister, control.name), Need(needs.drives, control.name));
      break;
    case ControlKind::ListBox:
      built = std::make_unique<Win32ListBox>(window_, control, id);
      break;
    case ControlKind::CommonDialog:
      // The save dialog has no window. It is kept apart and returns before naming and adoption, so
      // control() throws std::out_of_range for its row.
      saveDialog_ = std::make_unique<Win32CommonDialog>(
          window_.hwnd(), kSaveDialog.filter, kSaveDialog.defaultExt, kSaveDialog.fileName);
      return;
  }
  SetAccessibleName(built->hwnd(), AccessibleName(window_.design(), control));
  // The window takes ownership of the control; controls_ keeps only a pointer to it, keyed by the
  // row's name.
  controls_[control.name] = &window_.Adopt(std::move(built));
}

ChildControl& WindowControls::control(std::string_view name) const {
  // The design is checked first, so an unknown name and a row without a window fail with different
  // exceptions.
  window_.design().control(name);  // throws for a name the design does not hold
  const auto found = controls_.find(name);
  if (found == controls_.end()) {
    throw std::out_of_range("control " + std::string(name) + " has no window");
  }
  return *found->second;
}

}  // namespace corvane::win32ui
