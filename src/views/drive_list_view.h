// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paths/drive_map.h"

namespace corvane::views {

// A drive list's drives, each with the text its row shows and Drive reads, and the
// drive shown. It starts on the drive holding the folder the process stands in, else
// on the first drive; the program never moves it, only the user does.
class DriveListView final {
 public:
  using EntryText = std::function<std::string(const paths::Drive&)>;

  // The drives of the map in its order, the process standing in its current folder.
  explicit DriveListView(const paths::DriveMap& drives,
                         const EntryText& text = &paths::Drive::text);
  // The same for a process standing in currentFolder (a native folder).
  DriveListView(const paths::DriveMap& drives, const std::string& currentFolder,
                const EntryText& text = &paths::Drive::text);

  int count() const { return static_cast<int>(drives_.size()); }
  const paths::Drive& drive(int row) const { return drives_[static_cast<std::size_t>(row)]; }
  const std::string& text(int row) const { return texts_[static_cast<std::size_t>(row)]; }
  // The row of the drive shown; -1 without drives.
  int shown() const { return shown_; }
  // The text of the drive shown; empty without drives.
  std::string Drive() const { return shown_ < 0 ? std::string() : text(shown_); }

  // The user picks a row, with the mouse or the keyboard. True when it is another
  // drive than the one shown, which the toolkit raises as Change; the drive shown
  // again, or a row outside the list, changes nothing.
  bool Pick(int row);

 private:
  std::vector<paths::Drive> drives_;
  std::vector<std::string> texts_;
  int shown_ = -1;
};

}  // namespace corvane::views
