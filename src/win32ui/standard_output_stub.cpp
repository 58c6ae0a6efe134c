// STAND-IN, built only while the Windows platform layer (platform/win32/list_file.cpp)
// does not define MakeStandardOutputListFile itself; the build drops this file as soon
// as it does. Writes the names to standard output as given, in UTF-8: the platform's
// own version converts them to the system's code page like every list file.
#include "win32ui/native.h"

#include <memory>
#include <string>
#include <string_view>

#include "controls/failure.h"
#include "platform/system_services.h"
#include "platform/win32/error_text.h"

namespace corvane::platform {

namespace {

class StandardOutput : public ListFile {
 public:
  explicit StandardOutput(HANDLE handle) : handle_(handle) {}
  void Write(std::string_view text) override {
    while (!text.empty()) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
      if (!WriteFile(handle_, text.data(), chunk, &written, nullptr)) {
        throw Failure(win32::ErrorText(GetLastError()));
      }
      text.remove_prefix(written);
    }
  }
  void Close() override {}
  bool EndsInsideLine() const override { return false; }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<ListFile> MakeStandardOutputListFile() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    throw Failure(win32::ErrorText(ERROR_INVALID_HANDLE));
  }
  return std::make_unique<StandardOutput>(handle);
}

}  // namespace corvane::platform
