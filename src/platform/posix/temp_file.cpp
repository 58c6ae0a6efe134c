// SPDX-License-Identifier: MIT
#include "platform/posix/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "paths/temp_name.h"

namespace corvane::platform::posix {

using paths::IsTempName;
using paths::TempName;

namespace {

std::string RandomTempName() {
  unsigned char bytes[8];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    got += static_cast<std::size_t>(n);
  }
  std::uint64_t random = 0;
  for (unsigned char byte : bytes) random = random << 8 | byte;
  return TempName(random);
}

}  // namespace

void ClearStaleTemps(int folder) {
  const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempName(entry->d_name)) continue;
    Fd stale(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    // Whoever it was given to (a root writer gives a user's list's temporary file to
    // that user early): no live writer holds its lock, so none will rename it.
    if (!stale || ::fstat(stale.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::flock(stale.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the same file under that name: only then is the name ours to remove.
    struct stat named;
    if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

int CreateTemp(int folder, mode_t mode, Fd& fd, std::string& tempName) {
  for (;;) {
    tempName = RandomTempName();
    // O_EXCL with O_NOFOLLOW: nothing planted under that name is ever written into.
    fd = Fd(Retry([&] {
      return ::openat(folder, tempName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }));
    if (!fd) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (Retry([&] { return ::flock(fd.get(), LOCK_EX); }) != 0) {
      const int error = errno;
      ::unlinkat(folder, tempName.c_str(), 0);
      fd.Reset();
      return error;
    }
    // Another run clearing stale files may have taken it between the two calls.
    struct stat info;
    if (::fstat(fd.get(), &info) == 0 && info.st_nlink == 0) continue;
    return 0;
  }
}

}  // namespace corvane::platform::posix
