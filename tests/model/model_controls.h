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
  void setValue(int value) override { value_ = value; }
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
  std::string Text() const override { return text_; }
  void setText(const std::string& text) override { text_ = text; }
  void UserClick() { Raise(Click); }

 private:
  std::string text_;
};

class ModelDriveList : public DriveList {
 public:
  explicit ModelDriveList(std::string drive) : drive_(std::move(drive)) {}
  std::string Drive() const override { return drive_; }
  void Pick(const std::string& drive) {
    drive_ = drive;
    Raise(Change);
  }

 private:
  std::string drive_;
};

class ModelFolderList : public FolderList {
 public:
  ModelFolderList(const ModelFs& fs, const std::string& start);
  std::string Path() const override { return path_; }
  void setPath(const std::string& path) override;
  // The user opens a sub-folder by name, or ".." for the parent.
  void Open(const std::string& name);
  int changes = 0;  // folder changes, each raising Change

 private:
  const ModelFs& fs_;
  std::string path_;
};

// Selection kept as flags, as a user leaves it.
class ModelSelection {
 public:
  bool Selected(int index) const { return selected_.at(static_cast<std::size_t>(index)); }
  void Select(int index, bool on = true) { selected_.at(static_cast<std::size_t>(index)) = on; }
  void SelectAll() { selected_.assign(selected_.size(), true); }
  void Resize(std::size_t count) { selected_.assign(count, false); }
  std::vector<bool> selected_;
};

class ModelFileList : public FileList, public ModelSelection {
 public:
  ModelFileList(const ModelFs& fs, bool visible) : fs_(fs), visible_(visible) {}
  std::string Path() const override { return path_; }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return pattern_; }
  void setPattern(const std::string& pattern) override;
  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::string_view List(int index) const override {
    return entries_.at(static_cast<std::size_t>(index));
  }
  bool Selected(int index) const override { return ModelSelection::Selected(index); }
  std::string FileName() const override {
    return current_ < 0 ? std::string() : entries_[current_];
  }
  bool Visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }

  void DoubleClick(int index) {
    current_ = index;
    Raise(DblClick);
  }
  const std::vector<std::string>& entries() const { return entries_; }
  int refreshes = 0;

 private:
  void Refresh(const std::string& path, const std::string& pattern);

  const ModelFs& fs_;
  bool visible_;
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> entries_;
  int current_ = -1;
};

class ModelListBox : public ListBox, public ModelSelection {
 public:
  explicit ModelListBox(bool visible) : visible_(visible) {}
  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::string_view List(int index) const override {
    return entries_.at(static_cast<std::size_t>(index));
  }
  bool Selected(int index) const override { return ModelSelection::Selected(index); }
  bool Visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }
  void AddItem(const std::string& text) override;
  void RemoveItem(int index) override;
  void RemoveItems(const std::vector<int>& ascending) override;
  void Clear() override;

  const std::vector<std::string>& entries() const { return entries_; }

 private:
  bool visible_;
  std::vector<std::string> entries_;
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
