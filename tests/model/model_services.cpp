#include "model/model_services.h"

#include "controls/failure.h"

namespace corvane::model {

void ModelCommonDialog::ShowSave() {
  uses.push_back({cancelError_, flags_, fileName_});
  std::optional<std::string> answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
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

class ModelListFile : public ListFile {
 public:
  ModelListFile(ModelListFileSystem& fs, std::string& content)
      : fs_(fs), content_(content), endsInsideLine_(!content.empty() && content.back() != '\n') {}
  ~ModelListFile() override {
    if (!closed_) ++fs_.closes;
  }
  void Write(std::string_view text) override {
    if (++fs_.writes == fs_.failingWrite) throw Failure("No space left on device");
    content_.append(text);
  }
  void Close() override {
    if (!closed_) ++fs_.closes;
    closed_ = true;
  }
  bool EndsInsideLine() const override { return endsInsideLine_; }

 private:
  ModelListFileSystem& fs_;
  std::string& content_;
  bool endsInsideLine_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ListFile> ModelListFileSystem::Open(const std::string& path, Mode mode) {
  const auto failure = openFailures.find(path);
  if (failure != openFailures.end()) throw Failure(failure->second);
  ++opens;
  std::string& content = files[path];
  if (mode == Mode::Output) content.clear();
  return std::make_unique<ModelListFile>(*this, content);
}

}  // namespace corvane::model
