// SPDX-License-Identifier: MIT
#include "platform/posix/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "controls/failure.h"
#include "platform/posix/fd.h"

namespace corvane::platform::posix {

std::optional<std::string> ReadBoundedFile(const std::string& path, std::uint64_t maxBytes) {
  // O_NONBLOCK keeps a FIFO from stalling the open, and Retry repeats the open after EINTR; the Fd
  // closes the descriptor on every return and every throw below.
  const Fd fd(
      Retry([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
  if (!fd) {
    // A missing file, or a part of the path that is no folder, reads as no file rather than as a
    // failure.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw Failure("Cannot open " + path + ": " + std::strerror(errno));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    throw Failure("Cannot read " + path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) throw Failure(path + " is not a regular file");
  const auto tooLarge = [&] {
    return Failure(path + " is larger than " + std::to_string(maxBytes / 1024) + " KiB");
  };
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) throw tooLarge();
  // The size may change under the reader: read to the end, one byte past the cap at
  // most.
  std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t have = 0;
  for (;;) {
    // The buffer starts one byte past the stated size, so only a file that grew fills it. It then
    // grows to at most maxBytes + 1, and filling that proves the cap passed. Example: size 100,
    // cap 200: 101 bytes fill it, it grows to min(201, 4298) = 201, and once 201 bytes are read
    // the next pass throws.
    if (have == text.size()) {
      if (have > maxBytes) throw tooLarge();
      text.resize(std::min<std::uint64_t>(maxBytes + 1, text.size() * 2 + 4096));
    }
    const ssize_t got =
        Retry([&] { return ::read(fd.get(), text.data() + have, text.size() - have); });
    if (got < 0) throw Failure("Cannot read " + path + ": " + std::strerror(errno));
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have > maxBytes) throw tooLarge();
  text.resize(have);
  return text;
}

}  // namespace corvane::platform::posix
