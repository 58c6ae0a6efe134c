// SPDX-License-Identifier: MIT
#include "model/model_services.h"

#include <string>
#include <utility>

#include "controls/failure.h"

namespace corvane::model {

// Records the use before taking an answer, so the record holds the flags and FileName the dialog
// started from, and what ExistingFileQuestion would ask about "list.txt" (empty when no question
// is set).
void ModelCommonDialog::ShowSave() {
  uses.push_back({cancelError_, flags_, fileName_,
                  ExistingFileQuestion ? ExistingFileQuestion("list.txt") : std::string()});
  std::optional<std::string> answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  // An empty answer queue counts as a cancel, just as Cancel() does; fileName_ then keeps its old
  // value.
  if (!answer) {
    if (cancelError_) throw Failure("Cancel was selected.");
    return;
  }
  fileName_ = *answer;
}

std::string ModelRegistry::RegRead(const std::string& name) {
  ++reads;
  const auto it = values.find(name);
  if (it == values.end())
    throw Failure("Unable to open registry key \"" + name + "\" for reading.");
  return it->second;
}

int ModelDriveTypes::GetDriveTypeA(const std::string& rootPath) {
  queries.push_back(rootPath);
  if (fails) throw Failure("The specified module could not be found.");
  const auto it = codes.find(rootPath);
  // A root path with no entry in codes answers kDriveNoRootDir.
  return it == codes.end() ? kDriveNoRootDir : it->second;
}

float ModelScreen::TwipsPerPixelX() const {
  if (fails) throw Failure("Object required");
  return twipsX;
}

float ModelScreen::TwipsPerPixelY() const {
  if (fails) throw Failure("Object required");
  return twipsY;
}

namespace {

// Writes gather apart and reach the file only on Commit, as the real files roll back.
class ModelListFile : public ListFile {
 public:
  // Holds a reference to fs, so the file system must outlive every file it opens.
  ModelListFile(ModelListFileSystem& fs, std::string path, ListFileSystem::Mode mode)
      : fs_(fs), path_(std::move(path)), mode_(mode) {}
  ~ModelListFile() override {
    // A file dropped without Commit leaves files untouched and only counts a rollback.
    if (!committed_) ++fs_.rollbacks;
  }
  void Write(std::string_view text) override {
    // Writes are counted across all files from 1, so failingWrite 0 never fires; with failingWrite
    // 3, WriteLine("a") then WriteLine("b") fails on "b", after "a" and its "\r\n".
    if (++fs_.writes == fs_.failingWrite) throw Failure("No space left on device");
    pending_.append(text);
  }
  void WriteLine(std::string_view name) override {
    Write(name);
    Write("\r\n");
  }
  void Commit() override {
    std::string& content = fs_.files[path_];
    // Output replaces the file's content; any other mode appends the pending text to it.
    if (mode_ == ListFileSystem::Mode::Output) content.clear();
    content += pending_;
    committed_ = true;
    ++fs_.commits;
  }
  bool RollsBack() const override { return true; }
  LastByte OldLastByte() const override {
    const auto file = fs_.files.find(path_);
    // Output starts the file over, so there is no old last byte; a missing or empty file has none
    // either.
    if (mode_ == ListFileSystem::Mode::Output || file == fs_.files.end() || file->second.empty())
      return LastByte::None;
    switch (file->second.back()) {
      case '\n':
        return LastByte::LineFeed;
      case '\r':
        return LastByte::CarriageReturn;
      case '\0':
        return LastByte::Nul;
      default:
        return LastByte::Other;
    }
  }

 private:
  ModelListFileSystem& fs_;
  std::string path_;
  ListFileSystem::Mode mode_;
  std::string pending_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<ListFile> ModelListFileSystem::Open(const std::string& path, Mode mode) {
  const auto failure = openFailures.find(path);
  // A listed failure throws before the open is counted, and no file object is made.
  if (failure != openFailures.end()) throw Failure(failure->second);
  ++opens;
  return std::make_unique<ModelListFile>(*this, path, mode);
}

}  // namespace corvane::model
