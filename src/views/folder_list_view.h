// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "paths/folder_tree.h"
#include "views/folder_source.h"
#include "views/rows_view.h"

namespace corvane::views {

// A folder list's folder and rows: the folder's ancestors from its drive's root, the
// folder itself, then its sub-folders one level deeper, and the row the user's keys
// stand on. Path is the canonical name of the folder shown.
class FolderListView final {
 public:
  explicit FolderListView(const FolderSource& folders) : folders_(folders) {}

  const std::string& Path() const { return path_; }
  const std::vector<paths::FolderTreeEntry>& rows() const { return rows_; }
  // The row of the folder shown; -1 before any folder was shown.
  int folderRow() const { return folderRow_; }
  // The row the user's keys stand on (the highlighted one), which Enter opens: the
  // folder's own row whenever a folder is shown, until the user moves it; -1 for none.
  int caretRow() const { return caretRow_; }
  // The toolkit forwards the user's moves of the highlight; a row outside the list
  // leaves none.
  void setCaretRow(int row);

  // Stands in the folder the process stands in, without telling anyone: an
  // unreadable one leaves the list empty until the program opens another.
  void Start();
  // Shows the folder that a control's Path names. Throws Failure, leaving everything
  // as it was, when it cannot be opened ("Path not found"...). True when it is another
  // folder than the one shown before: the control raises Change then.
  bool Open(const std::string& path);

  enum class UserOpen { Same, Changed, Refused };
  // The user opens a row. A folder that cannot be opened is refused and the list
  // stays as it was; a row outside the list opens nothing.
  UserOpen OpenRow(int row);

  // The same, and what follows it in every toolkit: a refused folder beeps, another
  // folder raises Change. The folder is read while a Busy (the toolkit's busy
  // cursor) lives; the beep and Change come after, with the list already redrawn.
  template <class Busy, class Beep, class Change>
  void OpenByUser(int row, Beep&& beep, Change&& change) {
    UserOpen opened = UserOpen::Same;
    {
      [[maybe_unused]] Busy busy;
      opened = OpenRow(row);
    }
    if (opened == UserOpen::Refused) beep();
    if (opened == UserOpen::Changed) change();
  }

  // One observer, or none: told before and after the rows are replaced.
  void setObserver(RowsObserver* observer) { observer_ = observer; }

 private:
  const FolderSource& folders_;
  RowsObserver* observer_ = nullptr;
  std::vector<paths::FolderTreeEntry> rows_;
  int folderRow_ = -1;
  int caretRow_ = -1;
  std::string path_;
};

}  // namespace corvane::views
