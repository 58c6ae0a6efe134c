// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "controls/registry_reader.h"

namespace corvane::platform {

// HKEY_LOCAL_MACHINE as a Wine prefix keeps it: the text file system.reg. The file is
// read anew at each call and streamed line by line; only the keys a lookup asks for
// are looked into, so a prefix of any size costs one pass and little memory.
class WineRegistry : public RegistryReader {
 public:
  // A prefix's system.reg is a few MiB, its longest lines a few hundred bytes; far
  // beyond these a file is damaged or no registry at all.
  static constexpr std::uint64_t kMaxFileBytes = 128ULL * 1024 * 1024;
  static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

  explicit WineRegistry(std::string systemRegPath) : path_(std::move(systemRegPath)) {}

  // "HKLM\SOFTWARE\A\B\value" or "HKEY_LOCAL_MACHINE\...\value"; a name ending in "\"
  // reads the key's default value. The prefix is seen as a 32-bit program sees it:
  // Software\Wow6432Node\A\B first, then Software\A\B (the first of them holding the
  // value decides), whatever the file's #arch line says. Key and value names match
  // without regard to ASCII case. String values give their text (UTF-8), numbers
  // (dword) their decimal text as a signed 32-bit integer. Throws Failure for
  // everything else: another root key, a missing file, key or value, a multi-string
  // or binary value, a malformed or truncated file.
  // Failures name the file and say why: it cannot be opened, is not a regular file,
  // is larger than kMaxFileBytes, has a line longer than kMaxLineBytes, or is damaged.
  std::string RegRead(const std::string& name) override;

  // The same value when it is there as text; nullopt when the key or the value is
  // missing or holds no text. Throws Failure only when the file cannot be read.
  std::optional<std::string> Find(const std::string& name) const;

  // Whether the file's text holds an ASCII word anywhere, in any case: a first look,
  // many times cheaper than a lookup, that rules out a file whose keys cannot name
  // it (Wine writes ASCII letters as they are). The word ends in a character without
  // case, such as "]". Throws Failure like the lookups when the file cannot be read
  // as a registry: missing, not a regular file, too large.
  bool Mentions(std::string_view word) const;

  // The drive types the prefix sets under Software\Wine\Drives: lower-case letter to
  // the value's word in lower case ("hd", "cdrom", "network", ...). Throws Failure
  // when the file cannot be read.
  std::map<char, std::string> DriveTypeWords() const;

  // The same over system.reg text from any stream; `source` names it in failures.
  static std::string Read(std::istream& in, const std::string& name, const std::string& source);
  static std::map<char, std::string> ReadDriveTypeWords(std::istream& in,
                                                        const std::string& source);

 private:
  std::string path_;
};

}  // namespace corvane::platform
