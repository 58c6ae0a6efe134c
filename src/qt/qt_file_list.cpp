// SPDX-License-Identifier: MIT
#include "qt/qt_file_list.h"

#include <QListView>

#include "controls/failure.h"
#include "platform/native_path.h"
#include "qt/busy_cursor.h"
#include "qt/events.h"
#include "qt/key_bindings.h"
#include "qt/listing_model.h"
#include "qt/selection_bitmap.h"

namespace corvane::qt {

QtFileList::QtFileList(QListView* view, platform::Lister& lister, const platform::DriveMap& drives,
                       QAbstractItemView::SelectionMode mode)
    : view_(view), lister_(lister), drives_(drives), model_(new ListingModel(view)) {
  view_->setUniformItemSizes(true);
  view_->setSelectionMode(mode);
  view_->setModel(model_);
  selection_ = new SelectionBitmap(view_);
  selection_->setParent(this);
  new KeyBindings(view_, ControlKind::FileList, [this] {
    if (!view_->currentIndex().isValid()) return false;
    RaiseFromQt(DblClick);
    return true;
  });
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) RaiseFromQt(DblClick);
  });
  path_ = platform::CurrentFolder();
  try {
    Show(path_, pattern_);
  } catch (const Failure&) {
    // An unreadable current folder leaves the list empty until the program opens one.
  }
}

int QtFileList::ListCount() const {
  return model_->listing().count();
}

std::string_view QtFileList::List(int index) const {
  const platform::Listing& listing = model_->listing();
  if (index < 0 || index >= listing.count()) return {};
  return listing.name(index);
}

bool QtFileList::Selected(int index) const {
  return selection_->selected(index);
}

bool QtFileList::Visible() const {
  return !view_->isHidden();
}
void QtFileList::setVisible(bool visible) {
  view_->setVisible(visible);
}

void QtFileList::setPath(const std::string& path) {
  const std::string native = drives_.NativeFolder(path);
  Show(native, pattern_);
  path_ = native;
}

void QtFileList::setPattern(const std::string& pattern) {
  Show(path_, pattern);
  pattern_ = pattern;
}

std::string QtFileList::FileName() const {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return {};
  return std::string(List(current.row()));
}

// Lists before anything changes, so a failure leaves the entries as they were.
void QtFileList::Show(const std::string& folder, const std::string& pattern) {
  BusyCursor busy;
  model_->setListing(lister_.List(folder, pattern));
}

}  // namespace corvane::qt
