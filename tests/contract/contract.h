// SPDX-License-Identifier: MIT
#pragma once

// What every implementation of a control interface must do, written once and run
// against the in-memory models and against each toolkit. A row is one behaviour; it
// acts on the control through its interface and through a driver, which does to the
// control what a user would (select rows, double-click, open a folder). Each test
// framework runs the same rows under the same names, so a toolkit that breaks a rule
// fails the same row as another would.

#include <functional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "controls/check_box.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "controls/list_box.h"
#include "controls/text_box.h"
#include "paths/drive_map.h"

namespace corvane::contract {

// The expectations of one row: each one that does not hold is kept, with where it
// was checked, and the row goes on.
class Check {
 public:
  void Expect(bool holds, std::string_view what,
              std::source_location where = std::source_location::current());
  void Equal(const std::vector<std::string>& got, const std::vector<std::string>& wanted,
             std::string_view what, std::source_location where = std::source_location::current());
  void Equal(const std::vector<int>& got, const std::vector<int>& wanted, std::string_view what,
             std::source_location where = std::source_location::current());
  void Equal(std::string_view got, std::string_view wanted, std::string_view what,
             std::source_location where = std::source_location::current());
  void Equal(int got, int wanted, std::string_view what,
             std::source_location where = std::source_location::current());
  // Runs act, which must throw Failure; gives its description ("" when it did not).
  template <class Act>
  std::string Refuses(Act&& act, std::string_view what,
                      std::source_location where = std::source_location::current()) {
    return RefusalOf(Erased<Act>, static_cast<void*>(&act), {}, what, where);
  }
  // The same, with the description the failure must carry.
  template <class Act>
  void RefusesWith(Act&& act, std::string_view description, std::string_view what,
                   std::source_location where = std::source_location::current()) {
    RefusalOf(Erased<Act>, static_cast<void*>(&act), description, what, where);
  }
  // What ended a row early: an exception that escaped it.
  void Escaped(std::string_view what);
  // The row cannot be checked with this driver (say, it needs a second drive and the
  // system has only one): it is skipped with this reason, unless an expectation
  // failed before. The row returns after it.
  void Skip(std::string_view reason);

  const std::vector<std::string>& failures() const { return failures_; }
  // The expectations checked so far, held or not.
  int checks() const { return checks_; }
  const std::string& skipReason() const { return skipReason_; }

 private:
  template <class Act>
  static void Erased(void* act) {
    (*static_cast<std::remove_reference_t<Act>*>(act))();
  }
  void Fail(std::string_view what, const std::string& detail, std::source_location where);
  // An empty description takes any.
  std::string RefusalOf(void (*run)(void*), void* act, std::string_view description,
                        std::string_view what, std::source_location where);

  std::vector<std::string> failures_;
  int checks_ = 0;
  std::string skipReason_;
};

// One behaviour of a control kind. The name is an identifier, the same in every test
// framework's report.
template <class Driver>
struct Row {
  const char* name;
  void (*run)(Driver& driver, Check& check);
};

// What became of a row. Every test framework reports it as it stands: a pass, a
// failure with each expectation that did not hold, or a skip with its reason.
struct Verdict {
  enum class Outcome { Pass, Fail, Skip };
  Outcome outcome = Outcome::Pass;
  std::vector<std::string> failures;  // for Fail
  std::string reason;                 // for Skip
};

// Runs a row's body with a new Check and decides its verdict, the one judge of every
// runner: it fails when an expectation did not hold, when an exception escaped or
// when the body checked nothing (a row that cannot fail is no row); it is skipped
// when the body said so and nothing failed; it passes otherwise.
Verdict Judge(const std::function<void(Check&)>& body);

template <class Driver>
Verdict Judge(const Row<Driver>& row, std::type_identity_t<Driver>& driver) {
  return Judge([&row, &driver](Check& check) { row.run(driver, check); });
}

// Folders made for one row, named as the controls read them back. Every driver that
// shows folders makes them under a root of its own, removed after the row.
class Folders {
 public:
  virtual ~Folders() = default;
  // A folder that exists and is empty at first.
  virtual std::string Root() = 0;
  // A name inside a folder, as the control's Path reads it.
  virtual std::string Join(const std::string& folder, const std::string& name) = 0;
  virtual void AddFolder(const std::string& path) = 0;
  // Creates the folder when missing; the files are empty.
  virtual void AddFiles(const std::string& folder, const std::vector<std::string>& names) = 0;
  virtual void RemoveFolder(const std::string& path) = 0;
};

// The chosen list. list() starts empty.
class ListBoxDriver {
 public:
  virtual ~ListBoxDriver() = default;
  virtual ListBox& list() = 0;
  // The user adds these rows to the selection one by one (Ctrl+click); the last one
  // becomes the current row.
  virtual void UserSelects(const std::vector<int>& rows) = 0;
  // The row with the focus, or -1.
  virtual int CurrentRow() = 0;
};

// A file list that takes several entries (filData).
class FileListDriver : public Folders {
 public:
  virtual FileList& list() = 0;
  virtual void UserSelects(const std::vector<int>& rows) = 0;
  // A double-click on a row.
  virtual void UserActivates(int row) = 0;
};

class FolderListDriver : public Folders {
 public:
  virtual FolderList& list() = 0;
  // The user opens the sub-folder of that name by double-clicking its row, or the
  // parent for "..".
  virtual void UserOpens(const std::string& name) = 0;
};

class CheckBoxDriver {
 public:
  virtual ~CheckBoxDriver() = default;
  virtual CheckBox& box() = 0;
  virtual void UserClicks() = 0;
};

class TextBoxDriver {
 public:
  virtual ~TextBoxDriver() = default;
  virtual TextBox& singleLine() = 0;
  virtual TextBox& multiLine() = 0;
  virtual void UserClicks(TextBox& box) = 0;
};

std::span<const Row<ListBoxDriver>> ListBoxRows();
std::span<const Row<FileListDriver>> FileListRows();
std::span<const Row<FolderListDriver>> FolderListRows();
std::span<const Row<CheckBoxDriver>> CheckBoxRows();
std::span<const Row<TextBoxDriver>> TextBoxRows();

// A drive list over drives that a row names. Its roots are folders of this system, so
// that the process's current folder lies on one of them or on none.
class DriveListDriver {
 public:
  virtual ~DriveListDriver() = default;
  // The folder the process stands in, named as a drive's root names folders here.
  virtual std::string CurrentFolder() = 0;
  // A new drive list over these drives, in this order, in place of the last one.
  virtual DriveList& Make(const std::vector<paths::Drive>& drives) = 0;
  // The user picks the entry of the drive with this letter, with the mouse.
  virtual void UserPicks(char letter) = 0;
};

std::span<const Row<DriveListDriver>> DriveListRows();

}  // namespace corvane::contract
