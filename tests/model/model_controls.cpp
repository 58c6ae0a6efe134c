// SPDX-License-Identifier: MIT
#include "model/model_controls.h"

#include <algorithm>
#include <stdexcept>

namespace corvane::model {

// Matches the exact shown text and acts on the first matching row only. Change is raised only when
// the view reports the pick as taken. An unknown text throws rather than doing nothing.
void ModelDriveList::Pick(const std::string& drive) {
  for (int row = 0; row < view_.count(); ++row) {
    if (view_.text(row) != drive) continue;
    if (view_.Pick(row)) Raise(Change);
    return;
  }
  throw std::invalid_argument("no drive shown as " + drive);
}

ModelFolderList::ModelFolderList(const ModelFs& fs) : view_(fs) {
  view_.Start();
}

void ModelFolderList::setPath(const std::string& path) {
  // Change is raised only when the view's Open reports success, so an unchanged or refused path
  // raises nothing.
  if (view_.Open(path)) Changed();
}

void ModelFolderList::Open(const std::string& name) {
  const std::vector<paths::FolderTreeEntry>& rows = view_.rows();
  int row = -1;
  if (name == "..") {
    row = std::max(view_.folderRow() - 1, 0);  // the root opens itself
  } else {
    // Only rows not already open are candidates, and the last matching one wins.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].open && rows[i].name == name) row = static_cast<int>(i);
    }
    if (row < 0) throw std::invalid_argument("no sub-folder shown is called " + name);
  }
  struct NoCursor {};
  // The first callback counts a refused open as a beep; the second counts and raises the change
  // after a successful one.
  view_.OpenByUser<NoCursor>(
      row, [this] { ++beeps; }, [this] { Changed(); });
}

void ModelFolderList::Changed() {
  ++changes;
  Raise(Change);
}

int ModelSelection::Checked(int index) const {
  // Rows run from 0 to count minus 1; anything else throws before the selection is touched.
  if (index < 0 || index >= selection().count()) {
    throw std::out_of_range("no row " + std::to_string(index));
  }
  return index;
}

void ModelFileList::setPath(const std::string& path) {
  view_.setPath(path);
  ++refreshes;
}

void ModelFileList::setPattern(const std::string& pattern) {
  // The path is read before the pattern is set, so a list with no path yet counts no refresh. A
  // Dir1 change therefore counts two refreshes, one for the path and one for the pattern.
  const bool lists = !view_.Path().empty();
  view_.setPattern(pattern);
  if (lists) ++refreshes;
}

void ModelFileList::DoubleClick(int index) {
  view_.rows().setCurrent(index);
  Raise(DblClick);
}

std::vector<std::string> ModelFileList::entries() const {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(view_.ListCount()));
  for (int i = 0; i < view_.ListCount(); ++i) names.emplace_back(view_.List(i));
  return names;
}

}  // namespace corvane::model
