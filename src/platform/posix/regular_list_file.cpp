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

#include "platform/posix/target_lock.h"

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

// An append's copy of the old bytes waits for its first name: an append of nothing
// copies nothing and needs no room on the disk.
void RenamedListFile::BeforeFirstWrite() {
  if (!append_ || !target_.file) return;
  if (const int error = CopyBytes(target_.file.get(), fd_.get(), target_.info.st_size)) Fail(error);
}

void RenamedListFile::PutInPlace() {
  const int folder = target_.folder.get();
  const char* name = target_.name.c_str();
  if (target_.file) {
    // Every writer holds the target's lock to rename over it: the name is ours.
    if (::renameat(folder, tempName_.c_str(), folder, name) != 0) Fail(errno);
    return;
  }
  // No file there when the write began. If one came meanwhile, its writer is waited
  // for like any other: the lock of the file that the name shows, taken, and the
  // name checked again, since that writer may have put yet another file in its place.
  for (int attempt = 0;; ++attempt) {
    if (attempt == 100) Fail(EAGAIN);  // the target keeps changing under us
    if (::renameat2(folder, tempName_.c_str(), folder, name, RENAME_NOREPLACE) == 0) return;
    if (errno == EINVAL || errno == ENOSYS) break;  // a file system without it: as before
    if (errno != EEXIST) Fail(errno);
    Fd file(Retry(
        [&] { return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    if (!file && errno == EACCES) {
      file = Fd(Retry(
          [&] { return ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    }
    if (!file) {
      if (errno == ENOENT) continue;  // gone again
      Fail(errno);
    }
    LockTarget(file.get(), folder, target_.name, target_.wait, target_.path);
    struct stat info;
    if (::fstat(file.get(), &info) != 0) Fail(errno);
    if (!NamesFile(folder, target_.name, info)) continue;
    target_.file = std::move(file);
    if (::renameat(folder, tempName_.c_str(), folder, name) != 0) Fail(errno);
    return;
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

InPlaceListFile::InPlaceListFile(Target target, bool append, LastByte last)
    : BufferedListFile(std::move(target.file)),
      target_(std::move(target)),
      append_(append),
      last_(last) {}

InPlaceListFile::~InPlaceListFile() {
  if (fd_) RollBack();
}

void InPlaceListFile::BeforeFirstWrite() {
  backup_ = OldListBackup::Keep(target_.folder.get(), fd_.get(), target_.info, append_);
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
      if (!backup_) BeforeFirstWrite();  // an empty list: the old one is kept all the same
      const off_t end = ::lseek(fd_.get(), 0, SEEK_CUR);
      if (end < 0 || Retry([&] { return ::ftruncate(fd_.get(), end); }) != 0) Fail(errno);
    }
    if (::fsync(fd_.get()) != 0) Fail(errno);
    // The new list is on the disk: the old one's copy goes, before the lock does.
    if (const int error = backup_.Remove(target_.folder.get())) Fail(error);
  } catch (const Failure&) {
    RollBack();
    throw;
  }
  fd_.Close();  // the data is on the disk: close has nothing left to report
}

// The old list back from its copy on the disk: the bytes of a replace, the length of
// an append. Should that fail, the copy stays, and the next writer puts it back.
void InPlaceListFile::RollBack() {
  backup_.PutBack(target_.folder.get(), fd_.get());
  fd_.Reset();
}

AppendOnlyListFile::AppendOnlyListFile(Target target, LastByte last)
    : BufferedListFile(std::move(target.file)), target_(std::move(target)), last_(last) {}

void AppendOnlyListFile::Commit() {
  Flush();
  if (wrote() && ::fsync(fd_.get()) != 0) Fail(errno);
  fd_.Close();
}

}  // namespace corvane::platform::posix
