// SPDX-License-Identifier: MIT
#include "platform/posix/old_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/posix/fd.h"

namespace corvane::platform::posix {

namespace {

// chattr's flags that a writer gives a new file as the old one had them. Flags that
// the file system keeps for itself (extents, inline data, ...) stay out of it.
constexpr int kCarriedFlags = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL;
// Flags that a new file must not lose and that the writer does not give: with one of
// these the file is written in place.
constexpr int kKeptInPlaceFlags = FS_APPEND_FL | FS_IMMUTABLE_FL | FS_COMPR_FL | FS_NOCOMP_FL |
                                  FS_NOCOW_FL | FS_DIRSYNC_FL | FS_PROJINHERIT_FL | FS_NOTAIL_FL |
                                  FS_JOURNAL_DATA_FL | FS_TOPDIR_FL;

}  // namespace

bool ReadAttributes(int fd, Metadata& metadata) {
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    if ((flags & kKeptInPlaceFlags) != 0) return false;
    metadata.flags = flags & kCarriedFlags;
  } else if (errno != ENOTTY && errno != ENOTSUP && errno != EINVAL) {
    return false;
  }
  std::string names;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them: nothing to keep
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grew meanwhile: again
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    std::string value;
    for (;;) {
      const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
      if (size < 0 && errno == ENODATA) break;  // gone meanwhile
      if (size < 0) return false;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        metadata.attributes.emplace_back(name, std::move(value));
        break;
      }
      if (errno != ERANGE) return false;
    }
  }
  return true;
}

int GiveMetadata(int fd, const Metadata& metadata, bool mode) {
  // The owner first: changing it clears set-user-ID bits that the mode restores.
  if (::fchown(fd, metadata.info.st_uid, metadata.info.st_gid) != 0) return errno;
  for (const auto& [name, value] : metadata.attributes) {
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  // Setting an access list sets the mode's permission bits along: the mode comes last.
  if (::fchmod(fd, mode ? metadata.info.st_mode & 07777 : 0600) != 0) return errno;
  if (metadata.flags != 0) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return errno;
    flags |= metadata.flags;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) return errno;
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NamesFile(int folder, const std::string& name, const struct stat& file) {
  struct stat named;
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, file);
}

int CopyBytes(int from, int to, off_t size) {
  off_t at = 0;
  while (at < size) {
    const ssize_t copied =
        ::copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(size - at), 0);
    if (copied > 0) continue;
    if (copied == 0) return EIO;  // the file shrank under its lock
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system that cannot copy within the kernel: read and write.
    char buffer[64 * 1024];
    while (at < size) {
      const ssize_t got = Retry([&] {
        return ::pread(from, buffer, std::min<std::size_t>(sizeof buffer, size - at), at);
      });
      if (got <= 0) return got < 0 ? errno : EIO;
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = Retry([&] { return ::write(to, buffer + done, got - done); });
        if (put < 0) return errno;
        done += put;
      }
      at += got;
    }
  }
  return 0;
}

}  // namespace corvane::platform::posix
