// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace corvane::testing {

// A fresh folder under the system's temporary folder, removed with everything in it
// (hidden, system and read-only files too) when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path in UTF-8, without a trailing backslash.
  const std::string& path() const { return path_; }
  // path() + "\" + name
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  // Creates a file holding bytes; attributes as for SetFileAttributesW (0: none).
  void AddFile(const std::string& name, const std::string& bytes = {},
               unsigned long attributes = 0) const;
  void AddFolder(const std::string& name, unsigned long attributes = 0) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace corvane::testing
