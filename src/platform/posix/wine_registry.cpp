// SPDX-License-Identifier: MIT
#include "platform/posix/wine_registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/failure.h"
#include "paths/ascii.h"
#include "platform/posix/wine_registry_scan.h"

namespace corvane::platform {

using paths::EqualsNoCase;
using paths::IsAsciiLetter;
using paths::LowerAscii;

namespace {

using wine::Scan;
using wine::ScanResult;
using wine::TooLarge;
using wine::Value;

constexpr std::string_view kDrivesKey = "Software\\Wine\\Drives";

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// A value's full name taken apart: "HKLM\SOFTWARE\A\B\value".
struct ValueName {
  std::string key;                    // "SOFTWARE\A\B"
  std::optional<std::string> wowKey;  // "Software\Wow6432Node\A\B"
  std::string value;                  // "value"; "" for the default value
};

ValueName ParseName(const std::string& name) {
  const std::size_t slash = name.find('\\');
  const std::string_view root = std::string_view(name).substr(0, slash);
  if (slash == std::string::npos) throw Failure("Invalid registry value name: " + name);
  if (!EqualsNoCase(root, "HKLM") && !EqualsNoCase(root, "HKEY_LOCAL_MACHINE")) {
    throw Failure("Only HKEY_LOCAL_MACHINE can be read, not " + std::string(root) + ": " + name);
  }
  const std::string path = name.substr(slash + 1);
  const std::size_t last = path.rfind('\\');
  ValueName result;
  if (last != std::string::npos) {
    result.key = path.substr(0, last);
    result.value = path.substr(last + 1);
  } else {
    result.value = path;
  }
  // A 64-bit prefix keeps what 32-bit programs write under Software beneath
  // Software\Wow6432Node, and the game's installer is a 32-bit program.
  constexpr std::string_view kSoftware = "Software";
  constexpr std::string_view kWow = "\\Wow6432Node";
  const std::string_view key = result.key;
  if (StartsWithNoCase(key, kSoftware)) {
    const std::string_view rest = key.substr(kSoftware.size());
    const bool underWow =
        StartsWithNoCase(rest, kWow) && (rest.size() == kWow.size() || rest[kWow.size()] == '\\');
    if ((rest.empty() || rest[0] == '\\') && !underWow) {
      result.wowKey = std::string(kSoftware) + std::string(kWow) + std::string(rest);
    }
  }
  return result;
}

// The value's text, or nullopt with `miss` saying why (no key, no value, not text).
// Throws Failure only when the text cannot be read.
std::optional<std::string> FindValue(std::istream& in, const ValueName& wanted,
                                     const std::string& name, const std::string& source,
                                     std::string& miss) {
  std::vector<std::string> keys{wanted.key};
  if (wanted.wowKey) keys.push_back(*wanted.wowKey);
  std::vector<std::optional<Value>> values(keys.size());
  const ScanResult scan = Scan(in, source, keys, [&](std::size_t key, Value value) {
    if (EqualsNoCase(value.name, wanted.value)) values[key] = std::move(value);
  });

  // Wow6432Node first, whatever the file's #arch line says: a file written by hand or
  // by an older Wine may lack the line and still hold a 32-bit installer's keys there.
  std::vector<std::size_t> order{0};
  if (wanted.wowKey) order = {1, 0};
  for (const std::size_t key : order) {
    if (!values[key]) continue;
    if (!values[key]->isText) {
      miss = "Registry value " + name + " is neither a string nor a number (" + values[key]->type +
             " data) in " + source;
      return std::nullopt;
    }
    return std::move(values[key]->text);
  }
  for (const std::size_t key : order) {
    if (scan.keySeen[key]) {
      miss = "Registry value " + name + " not found in " + source;
      return std::nullopt;
    }
  }
  miss = "Registry key not found for " + name + " in " + source;
  return std::nullopt;
}

std::string ReadValue(std::istream& in, const ValueName& wanted, const std::string& name,
                      const std::string& source) {
  std::string miss;
  if (auto text = FindValue(in, wanted, name, source, miss)) return std::move(*text);
  throw Failure(miss);
}

// The bytes of an open file, as the line reader asks for them; a read error is a
// failure that names the file.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer(int fd, const std::string& path) : fd_(fd), path_(path) {}

 protected:
  std::streamsize xsgetn(char* out, std::streamsize count) override {
    for (;;) {
      const ssize_t got = ::read(fd_, out, static_cast<std::size_t>(count));
      if (got >= 0) return got;
      if (errno != EINTR) throw Failure("Cannot read " + path_ + ": " + std::strerror(errno));
    }
  }

 private:
  int fd_;
  const std::string& path_;
};

// system.reg opened for reading when it is a regular file of a bounded size. Opened
// without blocking, so that a FIFO in its place cannot hang the program, and checked
// on what was opened, not on the name.
class RegistryFile {
 public:
  explicit RegistryFile(const std::string& path)
      : path_(path),
        fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)),
        buffer_(fd_, path_),
        in_(&buffer_) {
    if (fd_ < 0) throw Failure("Cannot open " + path + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
      const int error = errno;
      ::close(fd_);
      throw Failure("Cannot read " + path + ": " + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
      ::close(fd_);
      throw Failure(path + " is not a regular file: not a Wine registry file");
    }
    if (static_cast<std::uint64_t>(status.st_size) > WineRegistry::kMaxFileBytes) {
      ::close(fd_);
      TooLarge(path);
    }
  }
  ~RegistryFile() { ::close(fd_); }
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  std::istream& stream() { return in_; }

 private:
  std::string path_;
  int fd_;
  DescriptorBuffer buffer_;
  std::istream in_;
};

}  // namespace

std::string WineRegistry::RegRead(const std::string& name) {
  const ValueName wanted = ParseName(name);
  RegistryFile file(path_);
  return ReadValue(file.stream(), wanted, name, path_);
}

std::optional<std::string> WineRegistry::Find(const std::string& name) const {
  const ValueName wanted = ParseName(name);
  RegistryFile file(path_);
  std::string miss;
  return FindValue(file.stream(), wanted, name, path_, miss);
}

bool WineRegistry::Mentions(std::string_view word) const {
  // The last character, having no case, is looked for with memchr: the text's keys
  // are otherwise many times longer than the search.
  if (word.empty() || IsAsciiLetter(word.back())) {
    throw std::logic_error("Mentions needs a word ending in a character without case");
  }
  RegistryFile file(path_);
  const std::string_view head = word.substr(0, word.size() - 1);
  // Each chunk follows the end of the one before, so that a word across two chunks
  // is found too.
  constexpr std::size_t kChunk = 64 * 1024;
  std::string window(head.size() + kChunk, '\0');
  std::size_t kept = 0;
  std::uint64_t total = 0;
  for (;;) {
    const std::streamsize got =
        file.stream().rdbuf()->sgetn(window.data() + kept, static_cast<std::streamsize>(kChunk));
    if (got <= 0) return false;
    total += static_cast<std::uint64_t>(got);
    if (total > kMaxFileBytes) TooLarge(path_);
    const char* const begin = window.data();
    const char* const end = begin + kept + static_cast<std::size_t>(got);
    for (const char* at = begin + head.size(); at < end; ++at) {
      at = static_cast<const char*>(
          std::memchr(at, word.back(), static_cast<std::size_t>(end - at)));
      if (!at) break;
      if (EqualsNoCase(std::string_view(at - head.size(), head.size()), head)) return true;
    }
    kept = std::min(head.size(), static_cast<std::size_t>(end - begin));
    std::memmove(window.data(), end - kept, kept);
  }
}

std::map<char, std::string> WineRegistry::DriveTypeWords() const {
  RegistryFile file(path_);
  return ReadDriveTypeWords(file.stream(), path_);
}

std::string WineRegistry::Read(std::istream& in, const std::string& name,
                               const std::string& source) {
  return ReadValue(in, ParseName(name), name, source);
}

std::map<char, std::string> WineRegistry::ReadDriveTypeWords(std::istream& in,
                                                             const std::string& source) {
  std::map<char, std::string> words;
  Scan(in, source, {std::string(kDrivesKey)}, [&](std::size_t, Value value) {
    // Wine reads a drive's type only from a string.
    if (!value.isText || value.isNumber || value.name.size() != 2 ||
        !IsAsciiLetter(value.name[0]) || value.name[1] != ':') {
      return;
    }
    for (char& c : value.text) c = LowerAscii(c);
    words[LowerAscii(value.name[0])] = std::move(value.text);
  });
  return words;
}

}  // namespace corvane::platform
