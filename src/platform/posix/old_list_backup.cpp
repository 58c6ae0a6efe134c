// SPDX-License-Identifier: MIT
#include "platform/posix/old_list_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "controls/failure.h"
#include "platform/posix/old_file.h"

namespace corvane::platform::posix {
namespace {

// The copy's name, from the identity of the file it keeps: whichever name a writer
// opens the file by in this folder, it finds the copy.
std::string BackupName(const struct stat& info) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const std::uint64_t part :
       {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}) {
    for (int shift = 0; shift < 64; shift += 8) {
      hash = (hash ^ ((part >> shift) & 0xFF)) * 1099511628211ull;
    }
  }
  char name[40];
  std::snprintf(name, sizeof name, ".corvane-%016" PRIx64 ".old", hash);
  return name;
}

std::string HeaderOf(const struct stat& info, bool append) {
  char line[128];
  std::snprintf(line, sizeof line, "corvane old list %" PRIu64 " %" PRIu64 " %lld %s\n",
                static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                static_cast<long long>(info.st_size), append ? "append" : "replace");
  return line;
}

int SyncFolder(int folder) {
  if (::fsync(folder) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

// Copies `size` bytes from `from` at `fromAt` to `to` at `toAt`, in the kernel where
// the file system can, else through a small buffer. Returns errno, or 0.
int CopyRange(int from, off_t fromAt, int to, off_t toAt, off_t size) {
  const off_t end = fromAt + size;
  while (fromAt < end) {
    const ssize_t copied =
        ::copy_file_range(from, &fromAt, to, &toAt, static_cast<std::size_t>(end - fromAt), 0);
    if (copied > 0) continue;
    if (copied == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    char buffer[64 * 1024];
    while (fromAt < end) {
      const ssize_t got = Retry([&] {
        return ::pread(from, buffer, std::min<off_t>(sizeof buffer, end - fromAt), fromAt);
      });
      if (got <= 0) return got < 0 ? errno : EIO;
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = Retry([&] { return ::pwrite(to, buffer + done, got - done, toAt); });
        if (put < 0) return errno;
        done += put;
        toAt += put;
      }
      fromAt += got;
    }
  }
  return 0;
}

int WriteAllAt(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t put = Retry(
        [&] { return ::pwrite(fd, text.data() + at, text.size() - at, static_cast<off_t>(at)); });
    if (put < 0) return errno;
    at += static_cast<std::size_t>(put);
  }
  return 0;
}

[[noreturn]] void ThrowCannotKeep(int error) {
  throw Failure("the old list could not be kept beside the file while it is written in place (" +
                std::string(std::strerror(error)) + "): the file was left as it was");
}

[[noreturn]] void ThrowLeft(const std::string& path, const std::string& name,
                            const std::string& why) {
  throw Failure("a writer that stopped part-way left the old list of \"" + EscapedName(path) +
                "\" in \"" + EscapedName(name) + "\" beside it, and it cannot be put back (" + why +
                "): put it back or remove it, then try again");
}

}  // namespace

OldListBackup OldListBackup::Keep(int folder, int target, const struct stat& info, bool append) {
  OldListBackup backup;
  backup.name_ = BackupName(info);
  backup.append_ = append;
  backup.size_ = info.st_size;
  backup.fd_ = Fd(Retry([&] {
    return ::openat(folder, backup.name_.c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }));
  if (!backup.fd_) ThrowCannotKeep(errno);
  const std::string header = HeaderOf(info, append);
  backup.header_ = static_cast<off_t>(header.size());
  int error = WriteAllAt(backup.fd_.get(), header);
  if (error == 0 && !append) {
    error = CopyRange(target, 0, backup.fd_.get(), backup.header_, info.st_size);
  }
  if (error == 0 && ::fsync(backup.fd_.get()) != 0) error = errno;
  // The copy's name on the disk too, before the target changes.
  if (error == 0) error = SyncFolder(folder);
  if (error != 0) {
    ::unlinkat(folder, backup.name_.c_str(), 0);
    ThrowCannotKeep(error);
  }
  return backup;
}

int OldListBackup::PutBack(int folder, int target) {
  if (!fd_) return 0;
  int error = append_ ? 0 : CopyRange(fd_.get(), header_, target, 0, size_);
  if (error == 0 && Retry([&] { return ::ftruncate(target, size_); }) != 0) error = errno;
  if (error == 0 && ::fsync(target) != 0) error = errno;
  if (error != 0) return error;  // the copy stays, for the next writer
  return Remove(folder);
}

int OldListBackup::Remove(int folder) {
  if (!fd_) return 0;
  const int removed = ::unlinkat(folder, name_.c_str(), 0) == 0 ? 0 : errno;
  fd_.Reset();
  return removed != 0 ? removed : SyncFolder(folder);
}

void PutBackLeftOldList(int folder, int target, const std::string& path) {
  struct stat info;
  if (::fstat(target, &info) != 0) ThrowErrno(errno);
  OldListBackup left;
  left.name_ = BackupName(info);
  left.fd_ = Fd(Retry([&] {
    return ::openat(folder, left.name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }));
  if (!left.fd_) {
    if (errno == ENOENT) return;  // the usual case: nobody died here
    ThrowLeft(path, left.name_, std::strerror(errno));
  }
  // Only a copy that its own writer or the list's owner made is trusted: anyone else
  // could have planted it to have their bytes written into the list.
  struct stat copy;
  if (::fstat(left.fd_.get(), &copy) != 0) ThrowLeft(path, left.name_, std::strerror(errno));
  if (!S_ISREG(copy.st_mode) || copy.st_nlink != 1 ||
      (copy.st_uid != ::geteuid() && copy.st_uid != info.st_uid)) {
    ThrowLeft(path, left.name_, "it is not the writer's own");
  }
  char line[128];
  const ssize_t got = Retry([&] { return ::pread(left.fd_.get(), line, sizeof line - 1, 0); });
  if (got < 0) ThrowLeft(path, left.name_, std::strerror(errno));
  line[got] = '\0';
  if (std::memchr(line, '\n', static_cast<std::size_t>(got)) == nullptr) {
    // Not even its first line whole: its writer died making it, before it touched
    // the list.
    if (const int error = left.Remove(folder)) ThrowLeft(path, left.name_, std::strerror(error));
    return;
  }
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  long long size = -1;
  char kind[16] = {};
  int header = 0;
  if (std::sscanf(line, "corvane old list %" SCNu64 " %" SCNu64 " %lld %15s%n", &device, &inode,
                  &size, kind, &header) != 4 ||
      header >= got || line[header] != '\n' || size < 0 ||
      device != static_cast<std::uint64_t>(info.st_dev) ||
      inode != static_cast<std::uint64_t>(info.st_ino) ||
      (std::strcmp(kind, "append") != 0 && std::strcmp(kind, "replace") != 0)) {
    ThrowLeft(path, left.name_, "it is not a copy of this file");
  }
  left.append_ = std::strcmp(kind, "append") == 0;
  left.size_ = static_cast<off_t>(size);
  left.header_ = static_cast<off_t>(header + 1);
  if (!left.append_ && copy.st_size != left.header_ + left.size_) {
    // Cut short while it was made: the writer died before it touched the list.
    if (const int error = left.Remove(folder)) ThrowLeft(path, left.name_, std::strerror(error));
    return;
  }
  if (left.append_ && info.st_size < left.size_) {
    ThrowLeft(path, left.name_, "the list is shorter than before");
  }
  if (const int error = left.PutBack(folder, target)) {
    ThrowLeft(path, left.name_, std::strerror(error));
  }
}

}  // namespace corvane::platform::posix
