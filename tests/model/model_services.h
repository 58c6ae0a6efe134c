// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/common_dialog.h"
#include "controls/cursor.h"
#include "controls/diagnostics.h"
#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/message_box.h"
#include "controls/registry_reader.h"
#include "controls/screen.h"
#include "controls/services.h"

// Scripted system services: what a test sets up is what the logic gets.
namespace corvane::model {

struct Message {
  std::string text;
  std::string title;
  bool operator==(const Message&) const = default;
};

class ModelMessageBox : public MessageBox {
 public:
  void Show(const std::string& text, const std::string& title) override {
    shown.push_back({text, title});
  }
  std::vector<Message> shown;
};

// The Save As dialog: each ShowSave takes the next answer, a path or a cancel.
class ModelCommonDialog : public CommonDialog {
 public:
  struct Use {
    bool cancelError;
    int flags;
    std::string startName;  // the FileName it started from
    std::string question;   // what it would ask of an existing "list.txt"; empty: the system's
  };
  void setCancelError(bool cancelError) override { cancelError_ = cancelError; }
  void setFlags(int flags) override { flags_ = flags; }
  void ShowSave() override;
  std::string FileName() const override { return fileName_; }

  void Answer(const std::string& path) { answers.emplace_back(path); }
  void Cancel() { answers.emplace_back(std::nullopt); }

  std::deque<std::optional<std::string>> answers;
  std::vector<Use> uses;

 private:
  bool cancelError_ = false;
  int flags_ = 0;
  std::string fileName_;
};

class ModelRegistry : public RegistryReader {
 public:
  std::string RegRead(const std::string& name) override;
  std::map<std::string, std::string> values;
  int reads = 0;
};

class ModelDriveTypes : public DriveTypeQuery {
 public:
  int GetDriveTypeA(const std::string& rootPath) override;
  std::map<std::string, int> codes;  // root path -> code; others answer 1
  bool fails = false;
  std::vector<std::string> queries;
};

class ModelCursor : public Cursor {
 public:
  bool GetCursorPos(CursorPoint& point) override {
    if (!works) return false;
    point = position;
    return true;
  }
  CursorPoint position;
  bool works = true;
};

class ModelScreen : public Screen {
 public:
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;
  float twipsX = 15;
  float twipsY = 15;
  bool fails = false;
};

// List files in memory, with failures to order; a file changes only on Commit.
class ModelListFileSystem : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override;

  std::map<std::string, std::string> files;
  std::map<std::string, std::string> openFailures;  // path -> description
  // The write with this number (counted from 1 over the file system's life) fails.
  int failingWrite = 0;
  int writes = 0;
  int opens = 0;
  int commits = 0;
  int rollbacks = 0;  // files dropped without a commit
};

// The failures the program let go, in order.
class ModelDiagnostics : public Diagnostics {
 public:
  void Skipped(std::string_view description) override { skipped.emplace_back(description); }
  void Dropped(std::string_view description) override { dropped.emplace_back(description); }
  std::vector<std::string> skipped;
  std::vector<std::string> dropped;
};

// Every model service, and the Services the logic takes.
struct ModelServices {
  ModelMessageBox messages;
  ModelRegistry registry;
  ModelDriveTypes driveTypes;
  ModelCursor cursor;
  ModelScreen screen;
  ModelListFileSystem files;
  ModelDiagnostics log;
  Services services{.Messages = messages,
                    .Registry = registry,
                    .DriveTypes = driveTypes,
                    .Pointer = cursor,
                    .Display = screen,
                    .Files = files,
                    .Log = log};
};

}  // namespace corvane::model
