// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "paths/folder_tree.h"
#include "views/folder_source.h"
#include "views/rows_view.h"

namespace corvane::views {

// A folder list's folder and rows: the folder's ancestors from its drive's root, the
// folder itself (the current row), then its sub-folders one level deeper. Path is the
// canonical name of the folder shown.
class FolderListView final {
 public:
  explicit FolderListView(const FolderSource& folders) : folders_(folders) {}

  const std::string& Path() const { return path_; }
  const std::vector<paths::FolderTreeEntry>& rows() const { return rows_; }
  // The row of the folder itself; -1 before any folder was shown.
  int current() const { return current_; }

  // Stands in a folder without telling anyone: an unreadable one leaves the list
  // empty until the program opens another.
  void Start(const std::string& path);
  // Shows the folder that a control's Path names. Throws Failure, leaving everything
  // as it was, when it cannot be opened ("Path not found"...). True when it is another
  // folder than the one shown before: the control raises Change then.
  bool Open(const std::string& path);

  enum class UserOpen { Same, Changed, Refused };
  // The user opens a row. A folder that cannot be opened is refused (the toolkit
  // beeps) and the list stays as it was; a row outside the list opens nothing.
  UserOpen OpenRow(int row);

  // One observer, or none: told before and after the rows are replaced.
  void setObserver(RowsObserver* observer) { observer_ = observer; }

 private:
  const FolderSource& folders_;
  RowsObserver* observer_ = nullptr;
  std::vector<paths::FolderTreeEntry> rows_;
  int current_ = -1;
  std::string path_;
};

}  // namespace corvane::views
