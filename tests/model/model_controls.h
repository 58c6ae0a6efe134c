// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/movable_window.h"
#include "controls/text_box.h"
#include "model/model_fs.h"
#include "paths/drive_map.h"
#include "views/drive_list_view.h"
#include "views/file_list_view.h"
#include "views/folder_list_view.h"
#include "views/list_box_view.h"

// In-memory controls. Each behaves as the program relies on its real counterpart,
// and offers what a user would do to it (Press, UserClick, Pick, Open, Select...).
namespace corvane::model {

class ModelLabel : public Label {
 public:
  explicit ModelLabel(std::string caption = {}) : caption_(std::move(caption)) {}
  std::string Caption() const override { return caption_; }
  void setCaption(const std::string& caption) override { caption_ = caption; }

 private:
  std::string caption_;
};

class ModelButton : public Button {
 public:
  explicit ModelButton(bool visible = true) : visible_(visible) {}
  bool Visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }
  // A user's click: a hidden button takes none.
  void Press() {
    if (visible_) Raise(Click);
  }

 private:
  bool visible_;
};

class ModelCheckBox : public CheckBox {
 public:
  int Value() const override { return value_; }
  void setValue(int value) override {
    RefuseValueOutOfRange(value);
    value_ = value;
  }
  // A user's click toggles the box, then raises Click.
  void UserClick() {
    value_ = value_ == 1 ? 0 : 1;
    Raise(Click);
  }

 private:
  int value_ = 0;
};

class ModelTextBox : public TextBox {
 public:
  explicit ModelTextBox(bool multiLine = false) : multiLine_(multiLine) {}
  std::string Text() const override { return text_; }
  void setText(const std::string& text) override { text_ = multiLine_ ? WithCrLf(text) : text; }
  void UserClick() { Raise(Click); }

 private:
  bool multiLine_;
  std::string text_;
};

// Draws the toolkits' DriveListView over the model's drives.
class ModelDriveList : public DriveList {
 public:
  // The drives in order, for a process standing in currentFolder (a native folder).
  ModelDriveList(const paths::DriveMap& drives, const std::string& currentFolder)
      : view_(drives, currentFolder) {}
  std::string Drive() const override { return view_.Drive(); }
  // The user picks the drive shown as this text; throws std::invalid_argument for a
  // drive the list does not have.
  void Pick(const std::string& drive);

 private:
  views::DriveListView view_;
};

// The folder list, file lists and list box run the views that the toolkits draw, over
// the model's folders; only what a user does to them is the model's own.
class ModelFolderList : public FolderList {
 public:
  // Starts in the folder the model's process stands in.
  explicit ModelFolderList(const ModelFs& fs);
  std::string Path() const override { return view_.Path(); }
  void setPath(const std::string& path) override;
  // The user opens a sub-folder shown, by name, or ".." for the parent. A folder that
  // cannot be opened is refused with a beep, as the toolkits refuse it.
  void Open(const std::string& name);
  int changes = 0;  // folder changes, each raising Change
  int beeps = 0;    // user opens refused

 private:
  void Changed();

  views::FolderListView view_;
};

// Selection as a user leaves it, in the list's own RowState.
class ModelSelection {
 public:
  virtual ~ModelSelection() = default;
  // Throws std::out_of_range for a row the list does not have.
  bool Selected(int index) const { return selection().selected(Checked(index)); }
  void Select(int index, bool on = true) {
    const int row = Checked(index);
    selection().Mark(row, row, on);
  }
  void SelectAll() { selection().MarkAll(true); }
  // The row a user's last click left the focus on; -1 for none.
  void setCurrent(int index) { selection().setCurrent(Checked(index)); }
  int Current() const { return selection().current(); }

 protected:
  virtual views::RowState& selection() = 0;
  virtual const views::RowState& selection() const = 0;

 private:
  int Checked(int index) const;
};

class ModelFileList : public FileList, public ModelSelection {
 public:
  // Starts in the folder the model's process stands in, as the toolkits' lists do.
  ModelFileList(const ModelFs& fs, bool visible) : view_(fs), visible_(visible) { view_.Start(); }
  std::string Path() const override { return view_.Path(); }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return view_.Pattern(); }
  void setPattern(const std::string& pattern) override;
  int ListCount() const override { return view_.ListCount(); }
  std::string_view List(int index) const override { return view_.List(index); }
  bool Selected(int index) const override { return view_.Selected(index); }
  std::string FileName() const override { return view_.FileName(); }
  bool Visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }

  // The user double-clicks an entry, which becomes the current one.
  void DoubleClick(int index);
  std::vector<std::string> entries() const;
  int refreshes = 0;

 protected:
  views::RowState& selection() override { return view_.rows(); }
  const views::RowState& selection() const override { return view_.rows(); }

 private:
  views::FileListView view_;
  bool visible_;
};

class ModelListBox : public ListBox, public ModelSelection {
 public:
  explicit ModelListBox(bool visible) : visible_(visible) {}
  int ListCount() const override { return view_.ListCount(); }
  std::string_view List(int index) const override { return view_.List(index); }
  bool Selected(int index) const override { return view_.Selected(index); }
  bool Visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }
  void AddItem(const std::string& text) override { view_.AddItem(text); }
  void RemoveItem(int index) override { view_.RemoveItem(index); }
  void RemoveItems(const std::vector<int>& ascending) override { view_.RemoveItems(ascending); }
  void Clear() override { view_.Clear(); }

  const std::vector<std::string>& entries() const { return view_.entries(); }

 protected:
  views::RowState& selection() override { return view_.rows(); }
  const views::RowState& selection() const override { return view_.rows(); }

 private:
  views::ListBoxView view_;
  bool visible_;
};

// A window's position in twips, as single-precision numbers like the toolkit's.
class ModelWindowPosition : public MovableWindow {
 public:
  float Left() const override { return left; }
  float Top() const override { return top; }
  void Move(double newLeft, double newTop) override {
    left = static_cast<float>(newLeft);
    top = static_cast<float>(newTop);
    ++moves;
  }
  float left = 0;
  float top = 0;
  int moves = 0;
};

}  // namespace corvane::model
