#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// One open list file. Every operation throws Failure with the system's description.
class ListFile {
 public:
  virtual ~ListFile() = default;
  // Text in the program's own encoding (the file system's bytes); the file gets it
  // in the system's code page where the platform has one.
  virtual void Write(std::string_view text) = 0;
  // Flushes and closes; a failure here is a failure of the write.
  virtual void Close() = 0;
  // True when the file held bytes when opened and its last byte is not a line feed.
  virtual bool EndsInsideLine() const = 0;
};

class ListFileSystem {
 public:
  enum class Mode { Append, Output };
  virtual ~ListFileSystem() = default;
  // Append creates a missing file and writes after its last byte; Output creates a
  // missing file and discards an existing file's content.
  virtual std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) = 0;
};

}  // namespace corvane
