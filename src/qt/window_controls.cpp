// SPDX-License-Identifier: MIT
#include "qt/window_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <algorithm>
#include <climits>

#include "qt/design_layout.h"
#include "qt/kewl_button.h"
#include "qt/key_bindings.h"
#include "qt/qt_button.h"
#include "qt/qt_check_box.h"
#include "qt/qt_common_dialog.h"
#include "qt/qt_drive_list.h"
#include "qt/qt_file_list.h"
#include "qt/qt_folder_list.h"
#include "qt/qt_label.h"
#include "qt/qt_list_box.h"
#include "qt/qt_text_box.h"
#include "qt/two_state_check_box.h"

namespace corvane::qt {

namespace {

// Returns the file-system dependency a control needs, and throws logic_error naming the control
// when the window was built without it.
template <class T>
T& Need(T* dependency, std::string_view control) {
  if (!dependency) {
    throw std::logic_error("control " + std::string(control) + " needs the file system");
  }
  return *dependency;
}

}  // namespace

WindowControls::WindowControls(const WindowDesign& design, QWidget* window, const Needs& needs)
    : design_(design) {
  // Every control is built first, so that each widget is in `widgets_` before ApplyTabOrder links
  // them.
  for (const ControlDesign& control : design_.controls) Build(control, window, needs);
  ApplyTabOrder();
}

WindowControls::~WindowControls() = default;

void WindowControls::Build(const ControlDesign& control, QWidget* window, const Needs& needs) {
  QWidget* widget = nullptr;
  // The adapter is the program's side of the control and is kept in `adapters_`; its widget is
  // parented to the window.
  std::unique_ptr<QObject> adapter;
  switch (control.kind) {
    case ControlKind::Button: {
      auto* button = new KewlButton(
          control.look == Look::BlueButton ? KewlButton::Style::Blue : KewlButton::Style::Face,
          window);
      button->setText(QString::fromUtf8(control.caption.data(),
                                        static_cast<qsizetype>(control.caption.size())));
      widget = button;
      adapter = std::make_unique<QtButton>(button);
      new KeyBindings(button, ControlKind::Button);
      break;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(window);
      // Plain text, so the caption shows as written.
      label->setTextFormat(Qt::PlainText);
      label->setText(QString::fromUtf8(control.caption.data(),
                                       static_cast<qsizetype>(control.caption.size())));
      widget = label;
      adapter = std::make_unique<QtLabel>(label);
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new TwoStateCheckBox(window);
      box->setText(QString::fromUtf8(control.caption.data(),
                                     static_cast<qsizetype>(control.caption.size())));
      widget = box;
      adapter = std::make_unique<QtCheckBox>(box);
      break;
    }
    case ControlKind::TextBox: {
      // needs.multiLineText is set for the whole window, so it picks the editor for every text box
      // of the window, not for one control.
      if (needs.multiLineText) {
        auto* text = new QPlainTextEdit(window);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab stops every eight blanks, as text boxes have them by default.
        text->setTabStopDistance(8 * text->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        widget = text;
        adapter = std::make_unique<QtTextBox>(text);
      } else {
        auto* line = new QLineEdit(window);
        // Without this, QLineEdit cuts text at its default limit of 32767 characters.
        line->setMaxLength(INT_MAX);
        widget = line;
        adapter = std::make_unique<QtTextBox>(line);
      }
      // A non-empty caption becomes the box's starting text; an empty one leaves the box as
      // created.
      if (!control.caption.empty()) {
        static_cast<QtTextBox*>(adapter.get())->setText(std::string(control.caption));
      }
      break;
    }
    case ControlKind::DriveList: {
      auto* box = new QComboBox(window);
      widget = box;
      // Need throws here when the window's needs lack drives, after the combo box has been made.
      adapter = std::make_unique<QtDriveList>(box, Need(needs.drives, control.name));
      break;
    }
    case ControlKind::FolderList: {
      auto* view = new QListView(window);
      widget = view;
      adapter = std::make_unique<QtFolderList>(view, Need(needs.drives, control.name),
                                               Need(needs.lister, control.name));
      break;
    }
    case ControlKind::FileList: {
      auto* view = new QListView(window);
      widget = view;
      adapter = std::make_unique<QtFileList>(
          view, Need(needs.lister, control.name), Need(needs.drives, control.name),
          control.look == Look::SingleFileList ? QAbstractItemView::SingleSelection
                                               : QAbstractItemView::ExtendedSelection);
      break;
    }
    case ControlKind::ListBox: {
      auto* view = new QListView(window);
      widget = view;
      adapter = std::make_unique<QtListBox>(view);
      break;
    }
    // The common dialog has no widget: it is not placed, stays out of `widgets_` and the tab
    // order, and still gets an adapter.
    case ControlKind::CommonDialog:
      adapter = std::make_unique<QtCommonDialog>(window, kSaveDialog.filter, kSaveDialog.defaultExt,
                                                 kSaveDialog.fileName);
      break;
  }
  if (widget) {
    Place(widget, design_, control);
    // Keyed by control name; a second control with the same name would replace the first entry.
    widgets_[control.name] = widget;
  }
  adapters_[control.name] = std::move(adapter);
}

void WindowControls::ApplyTabOrder() {
  std::vector<const ControlDesign*> order;
  for (const ControlDesign& control : design_.controls) {
    // Controls with a negative tab, or with no widget, stay out of the chain.
    if (control.tab >= 0 && widgets_.count(control.name)) order.push_back(&control);
  }
  // stable_sort keeps design order between equal tabs: tabs 2, 0, 2 put the middle control first,
  // then the first and third as designed.
  std::stable_sort(order.begin(), order.end(),
                   [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Each call links one control to the next, so n controls take n-1 calls.
    QWidget::setTabOrder(widgets_.at(order[i - 1]->name), widgets_.at(order[i]->name));
  }
}

QWidget* WindowControls::widget(std::string_view name) const {
  design_.control(name);  // throws for a name the design does not hold
  const auto found = widgets_.find(name);
  // A name the design holds but with no widget, such as the common dialog, gives null.
  return found == widgets_.end() ? nullptr : found->second;
}

QObject* WindowControls::adapterOf(std::string_view name) const {
  const auto found = adapters_.find(name);
  if (found == adapters_.end()) {
    // Unlike widget(), a missing adapter throws out_of_range, naming the control and the window.
    throw std::out_of_range("no control " + std::string(name) + " in " + std::string(design_.name));
  }
  return found->second.get();
}

}  // namespace corvane::qt
