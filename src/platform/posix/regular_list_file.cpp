// SPDX-License-Identifier: MIT
#include "platform/posix/regular_list_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace corvane::platform::posix {
namespace {

// Folders whose file system cannot sync a folder answer EINVAL; there the rename
// is as durable as that file system makes it.
int SyncFolder(int folder) {
  if (::fsync(folder) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

// Once the rename is done the new list is in place, whatever the folder's sync says
// afterwards.
[[noreturn]] void ThrowAfterRename(int error) {
  throw Failure("the new list is in place but may not be on the disk yet: " +
                std::string(std::strerror(error)));
}

}  // namespace

RenamedListFile::RenamedListFile(Target target, Fd temp, std::string tempName, bool append,
                                 std::optional<Metadata> old, LastByte last)
    : BufferedListFile(std::move(temp)),
      target_(std::move(target)),
      tempName_(std::move(tempName)),
      append_(append),
      old_(std::move(old)),
      last_(last) {}

RenamedListFile::~RenamedListFile() {
  if (fd_) RollBack();
}

void RenamedListFile::Commit() {
  if (!fd_) Fail(EBADF);
  try {
    Flush();
    if (append_ && !wrote()) {
      // Nothing to append: the file stays as it was, not even rewritten.
      RemoveTemp();
      if (target_.created) {
        if (const int error = SyncFolder(target_.folder.get())) Fail(error);
      }
      Release();
      return;
    }
    if (old_) {
      if (const int error = GiveMetadata(fd_.get(), *old_, true)) Fail(error);
    }
    if (::fsync(fd_.get()) != 0) Fail(errno);
    PutInPlace();
  } catch (const Failure&) {
    RollBack();
    throw;
  }
  fd_.Close();  // after fsync close has nothing left to report; this drops its lock
  const int error = SyncFolder(target_.folder.get());
  Release();
  if (error != 0) ThrowAfterRename(error);
}

void RenamedListFile::PutInPlace() {
  const int folder = target_.folder.get();
  const char* name = target_.name.c_str();
  if (target_.file) {
    // Every writer holds the target's lock to rename over it: the name is ours.
    if (::renameat(folder, tempName_.c_str(), folder, name) != 0) Fail(errno);
    return;
  }
  // No file there when the write began: if one came meanwhile, wait for its writer.
  if (::renameat2(folder, tempName_.c_str(), folder, name, RENAME_NOREPLACE) == 0) return;
  if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) Fail(errno);
  if (errno == EEXIST) {
    target_.file = Fd(Retry(
        [&] { return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    if (target_.file) Retry([&] { return ::flock(target_.file.get(), LOCK_EX); });
  }
  if (::renameat(folder, tempName_.c_str(), folder, name) != 0) Fail(errno);
}

void RenamedListFile::RemoveTemp() {
  ::unlinkat(target_.folder.get(), tempName_.c_str(), 0);
  fd_.Reset();
}

void RenamedListFile::RollBack() {
  RemoveTemp();
  // A file made here only to be locked goes again, if the name still shows it as
  // it was made.
  struct stat now;
  if (target_.created && target_.file && ::fstat(target_.file.get(), &now) == 0 &&
      now.st_size == 0 && NamesFile(target_.folder.get(), target_.name, now)) {
    ::unlinkat(target_.folder.get(), target_.name.c_str(), 0);
  }
  Release();
}

// Lets the next writer of the target go.
void RenamedListFile::Release() {
  target_.file.Reset();
  target_.folder.Reset();
}

InPlaceListFile::InPlaceListFile(Target target, bool append, std::string oldBytes, LastByte last)
    : BufferedListFile(std::move(target.file)),
      target_(std::move(target)),
      append_(append),
      oldBytes_(std::move(oldBytes)),
      last_(last) {}

InPlaceListFile::~InPlaceListFile() {
  if (fd_) RollBack();
}

void InPlaceListFile::Commit() {
  if (!fd_) Fail(EBADF);
  try {
    Flush();
    if (append_ && !wrote()) {
      fd_.Reset();
      return;
    }
    if (!append_) {
      const off_t end = ::lseek(fd_.get(), 0, SEEK_CUR);
      if (end < 0 || Retry([&] { return ::ftruncate(fd_.get(), end); }) != 0) Fail(errno);
    }
    if (::fsync(fd_.get()) != 0) Fail(errno);
  } catch (const Failure&) {
    RollBack();
    throw;
  }
  fd_.Close();  // the data is on the disk: close has nothing left to report
}

// Only the bytes past the old end changed in an append; a replace wrote over them
// from the start. The disk blocks up to the old length stay allocated, so putting
// the old bytes back needs no new space. Best effort: nothing better is left.
void InPlaceListFile::RollBack() {
  const int fd = fd_.get();
  bool back = true;
  for (std::size_t at = 0; !append_ && at < oldBytes_.size();) {
    const ssize_t put = Retry([&] {
      return ::pwrite(fd, oldBytes_.data() + at, oldBytes_.size() - at, static_cast<off_t>(at));
    });
    if (put <= 0) {
      back = false;
      break;
    }
    at += static_cast<std::size_t>(put);
  }
  if (back && Retry([&] { return ::ftruncate(fd, target_.info.st_size); }) == 0) ::fsync(fd);
  fd_.Reset();
}

}  // namespace corvane::platform::posix
