// SPDX-License-Identifier: MIT
// The controls' contract against the in-memory models that the logic tests run on.
#include <memory>

#include "contract/gtest_rows.h"
#include "model/model_controls.h"
#include "model/model_fs.h"

using namespace corvane;
using namespace corvane::contract;

namespace {

// The root folder of every model driver. It uses Windows-style paths to match the drive-letter
// paths, such as "Q:\\", used in the rows.
constexpr const char* kRoot = "C:\\Contract";

// The model's folders: Windows-style paths on drive C:.
template <class Base>
class ModelFolders : public Base {
 public:
  // The root must exist before a fixture adds files or folders below it.
  ModelFolders() { fs.AddFolder(kRoot); }
  std::string Root() override { return kRoot; }
  // Joins with a backslash, so "C:\\Contract" and "Games" give "C:\\Contract\\Games".
  std::string Join(const std::string& folder, const std::string& name) override {
    return folder + "\\" + name;
  }
  void AddFolder(const std::string& path) override { fs.AddFolder(path); }
  void AddFiles(const std::string& folder, const std::vector<std::string>& names) override {
    fs.AddFiles(folder, names);
  }
  void RemoveFolder(const std::string& path) override { fs.RemoveFolder(path); }

  // The base class is built before a derived driver's members, so fs already exists when a derived
  // list is constructed with it.
  model::ModelFs fs;
};

class ModelListBoxDriver : public ListBoxDriver {
 public:
  ListBox& list() override { return list_; }
  // Each row passed also becomes current, so the last one ends up current: {2, 6, 8} leaves row 8
  // current, as RemovalKeepsTheCurrentRow expects.
  void UserSelects(const std::vector<int>& rows) override {
    for (int row : rows) {
      list_.Select(row);
      list_.setCurrent(row);
    }
  }
  int CurrentRow() override { return list_.Current(); }

 private:
  model::ModelListBox list_{true};
};

class ModelFileListDriver : public ModelFolders<FileListDriver> {
 public:
  FileList& list() override { return list_; }
  void UserSelects(const std::vector<int>& rows) override {
    // Selects rows without making any of them current.
    for (int row : rows) list_.Select(row);
  }
  void UserActivates(int row) override { list_.DoubleClick(row); }

 private:
  model::ModelFileList list_{fs, true};
};

class ModelFolderListDriver : public ModelFolders<FolderListDriver> {
 public:
  FolderList& list() override { return list_; }
  void UserOpens(const std::string& name) override { list_.Open(name); }

 private:
  model::ModelFolderList list_{fs};
};

class ModelDriveListDriver : public DriveListDriver {
 public:
  std::string CurrentFolder() override { return kRoot; }
  // Builds a new list and replaces any earlier one. The drives are kept so that UserPicks can find
  // the text for a letter.
  DriveList& Make(const std::vector<paths::Drive>& drives) override {
    drives_ = drives;
    list_ = std::make_unique<model::ModelDriveList>(paths::DriveMap(drives), kRoot);
    return *list_;
  }
  // Picks by the drive's text. A letter not among the drives picks nothing, and a repeated letter
  // is picked once per match.
  void UserPicks(char letter) override {
    for (const paths::Drive& drive : drives_) {
      if (drive.letter == letter) list_->Pick(drive.text());
    }
  }

 private:
  std::vector<paths::Drive> drives_;
  std::unique_ptr<model::ModelDriveList> list_;
};

class ModelCheckBoxDriver : public CheckBoxDriver {
 public:
  CheckBox& box() override { return box_; }
  void UserClicks() override { box_.UserClick(); }

 private:
  model::ModelCheckBox box_;
};

class ModelTextBoxDriver : public TextBoxDriver {
 public:
  TextBox& singleLine() override { return single_; }
  TextBox& multiLine() override { return multi_; }
  // The cast holds only for the boxes this driver returns, which are the only ones the rows pass
  // in.
  void UserClicks(TextBox& box) override { static_cast<model::ModelTextBox&>(box).UserClick(); }

 private:
  model::ModelTextBox single_;
  model::ModelTextBox multi_{true};
};

}  // namespace

// One suite per control kind: each runs every row of its kind against a new model driver.
CORVANE_CONTRACT_SUITE(ListBoxOnModel, ListBoxDriver, ModelListBoxDriver, ListBoxRows);
CORVANE_CONTRACT_SUITE(FileListOnModel, FileListDriver, ModelFileListDriver, FileListRows);
CORVANE_CONTRACT_SUITE(FolderListOnModel, FolderListDriver, ModelFolderListDriver, FolderListRows);
CORVANE_CONTRACT_SUITE(DriveListOnModel, DriveListDriver, ModelDriveListDriver, DriveListRows);
CORVANE_CONTRACT_SUITE(CheckBoxOnModel, CheckBoxDriver, ModelCheckBoxDriver, CheckBoxRows);
CORVANE_CONTRACT_SUITE(TextBoxOnModel, TextBoxDriver, ModelTextBoxDriver, TextBoxRows);
