// SPDX-License-Identifier: MIT
// The system's list files: where a path leads (a descriptor this process holds, a
// device or pipe, or a regular file through its folder) and which writer takes it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/posix/buffered_list_file.h"
#include "platform/posix/fd.h"
#include "platform/posix/old_file.h"
#include "platform/posix/old_list_backup.h"
#include "platform/posix/regular_list_file.h"
#include "platform/posix/target_lock.h"
#include "platform/posix/temp_file.h"
#include "platform/system_list_files.h"

namespace corvane::platform {
namespace {

using posix::AppendOnlyListFile;
using posix::Backoff;
using posix::ClearStaleTemps;
using posix::CopyBytes;
using posix::CreateTemp;
using posix::DirectListFile;
using posix::Fd;
using posix::GiveMetadata;
using posix::InPlaceListFile;
using posix::LockTarget;
using posix::Metadata;
using posix::NamesFile;
using posix::PutBackLeftOldList;
using posix::ReadAttributes;
using posix::RenamedListFile;
using posix::Retry;
using posix::SameFile;
using posix::Target;
using posix::ThrowBusy;
using posix::ThrowErrno;

struct FolderAndName {
  std::string folder;
  std::string name;
};

FolderAndName Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  FolderAndName split;
  if (slash == std::string::npos) {
    split = {".", path};
  } else {
    split = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
  }
  if (split.name.empty() || split.name == "." || split.name == "..") ThrowErrno(EISDIR);
  return split;
}

Fd OpenFolder(const std::string& folder) {
  Fd fd(Retry([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (!fd) ThrowErrno(errno);
  return fd;
}

std::unique_ptr<ListFile> OpenDirect(Fd fd) {
  // Opened without blocking, so that a FIFO without a reader failed at once; the
  // writes themselves block as usual.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
  return std::make_unique<DirectListFile>(std::move(fd));
}

ListFile::LastByte ReadLastByte(int fd, off_t size) {
  if (size <= 0) return ListFile::LastByte::None;
  char last = 0;
  if (Retry([&] { return ::pread(fd, &last, 1, size - 1); }) != 1) return ListFile::LastByte::None;
  if (last == '\n') return ListFile::LastByte::LineFeed;
  if (last == '\r') return ListFile::LastByte::CarriageReturn;
  if (last == '\0') return ListFile::LastByte::Nul;
  return ListFile::LastByte::Other;
}

// A path naming a descriptor that this process holds: /dev/stdout, /dev/fd/N,
// /proc/self/fd/N. Such a target is written where it stands, as cat writes it: a
// file that the shell opened keeps what is before its position.
std::optional<int> NamedDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
        std::string("/proc/thread-self/fd/"), "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view number = std::string_view(path).substr(folder.size());
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    return std::stoi(std::string(number));
  }
  return std::nullopt;
}

// The folder and name of a file that the kernel opened through a link: where
// /proc/self/fd says it is.
FolderAndName WhereOpened(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(4096, '\0');
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  if (length < 0) ThrowErrno(errno);
  if (static_cast<std::size_t>(length) == path.size()) ThrowErrno(ENAMETOOLONG);
  path.resize(static_cast<std::size_t>(length));
  if (!path.starts_with('/')) ThrowErrno(ENOENT);
  return Split(path);
}

// Which of the standard descriptors a regular file opened through `fd` already is:
// /dev/stdout, a link to it, //dev/stdout and /dev/./stdout all open the file that
// the shell redirected standard output to, and are written through it where it
// stands, whatever the spelling.
std::optional<int> StandardDescriptorOf(int fd, const struct stat& opened) {
  for (int standard = 0; standard <= 2; ++standard) {
    struct stat info;
    if (standard != fd && ::fstat(standard, &info) == 0 && SameFile(info, opened)) return standard;
  }
  return std::nullopt;
}

std::unique_ptr<ListFile> ThroughDescriptor(int descriptor) {
  Fd fd(::fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
  if (!fd) ThrowErrno(errno);
  return std::make_unique<DirectListFile>(std::move(fd));
}

int ReadSetting(const char* path) {
  Fd fd(Retry([&] { return ::open(path, O_RDONLY | O_CLOEXEC); }));
  char text[16] = {};
  if (!fd || Retry([&] { return ::read(fd.get(), text, sizeof text - 1); }) <= 0) return 0;
  return std::atoi(text);
}

// The shell's redirects open with O_CREAT, and for those the kernel protects files in
// sticky folders that others may write (/tmp): with fs.protected_regular (regular
// files) and fs.protected_fifos (FIFOs) at 1, a file there that is neither the
// writer's nor the folder owner's is refused in a folder that everyone may write; at
// 2, also in one that its group may write. Root included. The writer opens without
// O_CREAT, so it applies the same rule itself: the rename path and the in-place path
// alike.
void RefuseWhereTheKernelWould(const struct stat& file, const std::string& folder) {
  const bool regular = S_ISREG(file.st_mode);
  if (!regular && !S_ISFIFO(file.st_mode)) return;
  struct stat parent;
  if (::stat(folder.c_str(), &parent) != 0 || (parent.st_mode & S_ISVTX) == 0) return;
  if (file.st_uid == parent.st_uid || file.st_uid == ::geteuid()) return;
  const int level =
      ReadSetting(regular ? "/proc/sys/fs/protected_regular" : "/proc/sys/fs/protected_fifos");
  if ((level >= 1 && (parent.st_mode & S_IWOTH) != 0) ||
      (level >= 2 && (parent.st_mode & S_IWGRP) != 0)) {
    ThrowErrno(EACCES);
  }
}

// Whether the file is mounted over its name (a bind mount of a file, as containers
// get their resolv.conf): no rename can replace it there (EBUSY).
bool MountedOver(int fd) {
  struct statx info;
  return ::statx(fd, "", AT_EMPTY_PATH, 0, &info) == 0 &&
         (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

class PosixListFileSystem : public ListFileSystem {
 public:
  explicit PosixListFileSystem(std::chrono::milliseconds lockWait) : lockWait_(lockWait) {}

  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override {
    if (const std::optional<int> named = NamedDescriptor(path)) return ThroughDescriptor(*named);
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) ThrowErrno(EAGAIN);  // the target keeps changing under us
      std::variant<std::unique_ptr<ListFile>, Target> opened = OpenTarget(path, mode);
      if (auto* direct = std::get_if<std::unique_ptr<ListFile>>(&opened)) return std::move(*direct);
      Target& target = std::get<Target>(opened);
      if (!target.file && mode == Mode::Append) continue;  // made by another meanwhile
      if (target.file) {
        LockTarget(target.file.get(), target.folder.get(), target.name, lockWait_, path);
        // Locked: the name must still show this file, or another writer has put a new
        // one in its place meanwhile, and that one is the target now.
        if (::fstat(target.file.get(), &target.info) != 0) ThrowErrno(errno);
        if (!NamesFile(target.folder.get(), target.name, target.info)) continue;
        // A writer that died part-way through an in-place write left the old list
        // beside the file: it goes back first.
        PutBackLeftOldList(target.folder.get(), target.file.get(), path);
        if (::fstat(target.file.get(), &target.info) != 0) ThrowErrno(errno);
      }
      target.path = path;
      target.wait = lockWait_;
      return OpenRegular(std::move(target), mode == Mode::Append);
    }
  }

 private:
  // Opens the path as the kernel resolves it, links included: the kernel applies its
  // own protection (fs.protected_symlinks) to the links that it follows. Gives a
  // device or pipe written directly, or the regular file's folder and name.
  std::variant<std::unique_ptr<ListFile>, Target> OpenTarget(const std::string& path,
                                                             Mode mode) const {
    // Without blocking: a FIFO without a reader fails at once (ENXIO). A file under a
    // read lease answers EAGAIN while its holder is asked to let go: tried again.
    // A file that takes appends only (chattr +a) opens for writing with O_APPEND alone.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Target target;
    const auto openLeased = [&](int more) {
      const auto deadline = std::chrono::steady_clock::now() + lockWait_;
      Backoff backoff;
      for (;;) {
        int fd = Retry([&] { return ::open(path.c_str(), flags | more, 0666); });
        if (fd < 0 && errno == EPERM) {
          fd = Retry([&] { return ::open(path.c_str(), flags | more | O_APPEND, 0666); });
          if (fd >= 0) target.appendOnly = true;
          if (fd < 0 && errno != EWOULDBLOCK) errno = EPERM;
        }
        if (fd >= 0 || errno != EWOULDBLOCK) return fd;
        if (std::chrono::steady_clock::now() >= deadline) ThrowBusy(path);
        backoff.Pause();
      }
    };
    bool throughLink = false;
    Fd fd(openLeased(O_NOFOLLOW));
    if (!fd && errno == ELOOP) {
      // The last part is a link: let the kernel follow it, or refuse to.
      throughLink = true;
      fd = Fd(openLeased(0));
      if (!fd && errno == ENOENT) {
        // A link to a missing file: made where the kernel takes it, as the shell's
        // redirect makes it, and removed again if the write fails.
        fd = Fd(openLeased(O_CREAT));
        target.created = static_cast<bool>(fd);
        // Still missing: the link leads into a folder that is not there (a share not
        // mounted, say). Refused as the shell refuses it; the link stays.
        if (!fd && errno == ENOENT) {
          throw Failure(std::string(std::strerror(ENOENT)) +
                        " (the link leads into a folder that is not there)");
        }
      }
    }
    if (!fd && errno != ENOENT) ThrowErrno(errno);
    if (fd) {
      struct stat info;
      if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno);
      if (!target.created && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        RefuseWhereTheKernelWould(info, (throughLink ? WhereOpened(fd.get()) : Split(path)).folder);
      }
      if (!S_ISREG(info.st_mode)) return OpenDirect(std::move(fd));
      if (const std::optional<int> standard = StandardDescriptorOf(fd.get(), info)) {
        return ThroughDescriptor(*standard);
      }
    }
    FolderAndName where = fd && throughLink ? WhereOpened(fd.get()) : Split(path);
    target.folder = OpenFolder(where.folder);
    target.name = std::move(where.name);
    if (!fd && mode == Mode::Append) {
      // A new file for appending: made here and locked, so that other writers wait.
      fd = Fd(Retry([&] {
        return ::openat(target.folder.get(), target.name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      }));
      if (!fd && errno != EEXIST) ThrowErrno(errno);
      target.created = static_cast<bool>(fd);
      if (!fd) return target;  // someone else made it meanwhile: the caller tries again
    }
    if (fd) {
      // Read access too, where the file allows it: an append copies the old bytes. The
      // same file, or the write-only descriptor stays.
      Fd both(Retry([&] {
        return ::openat(target.folder.get(), target.name.c_str(),
                        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                            (target.appendOnly ? O_APPEND : 0));
      }));
      struct stat opened;
      struct stat reopened;
      if (both && ::fstat(fd.get(), &opened) == 0 && ::fstat(both.get(), &reopened) == 0 &&
          SameFile(opened, reopened)) {
        fd = std::move(both);
        target.readable = true;
      }
      target.file = std::move(fd);
    }
    return target;
  }

  static std::unique_ptr<ListFile> OpenRegular(Target target, bool append) {
    if (!target.file) return OpenNew(std::move(target));
    // An append must know how the old list ends, or it could run its first name into
    // the old last line.
    if (append && !target.readable && target.info.st_size > 0) {
      throw Failure(
          "the end of the list cannot be read, so the new names cannot be put after its last "
          "line: " +
          std::string(std::strerror(EACCES)));
    }
    const ListFile::LastByte last =
        append ? ReadLastByte(target.file.get(), target.info.st_size) : ListFile::LastByte::None;
    if (target.appendOnly) {
      // The kernel lets nothing written there be taken back: written at its end as the
      // shell's >> writes it, every name checked first, the writers still one at a time.
      if (!append) {
        throw Failure(std::string(std::strerror(EPERM)) +
                      " (the file takes appends only: chattr +a)");
      }
      return std::make_unique<AppendOnlyListFile>(std::move(target), last);
    }
    // Can a new file take the old one's place unchanged? Not where the file has other
    // names, nor where its owner or attributes cannot be given to a new file.
    Metadata old{target.info, {}};
    bool replaceable = target.info.st_nlink == 1 && !MountedOver(target.file.get()) &&
                       (!append || target.readable || target.info.st_size == 0) &&
                       ReadAttributes(target.file.get(), old);
    if (replaceable) {
      ClearStaleTemps(target.folder.get());
      Fd temp;
      std::string tempName;
      if (const int error = CreateTemp(target.folder.get(), 0600, temp, tempName)) {
        if (error != EACCES && error != EPERM) ThrowErrno(error);
        replaceable = false;  // a folder that takes no new file
      } else if (GiveMetadata(temp.get(), old, false) != 0) {
        ::unlinkat(target.folder.get(), tempName.c_str(), 0);
        replaceable = false;
      }
      if (replaceable) {
        return std::make_unique<RenamedListFile>(std::move(target), std::move(temp),
                                                 std::move(tempName), append, std::move(old), last);
      }
    }
    // In place: the old list is kept on the disk before the first byte changes; a
    // replace must be able to read it for that.
    if (!append && !target.readable) ThrowErrno(EACCES);
    const off_t start = append ? target.info.st_size : 0;
    if (::lseek(target.file.get(), start, SEEK_SET) < 0) ThrowErrno(errno);
    return std::make_unique<InPlaceListFile>(std::move(target), append, last);
  }

  // A replace of a file that is not there yet: a new file takes the name once whole.
  static std::unique_ptr<ListFile> OpenNew(Target target) {
    ClearStaleTemps(target.folder.get());
    // A new list takes the usual mode and umask.
    Fd temp;
    std::string tempName;
    if (const int error = CreateTemp(target.folder.get(), 0666, temp, tempName)) ThrowErrno(error);
    return std::make_unique<RenamedListFile>(std::move(target), std::move(temp),
                                             std::move(tempName), false, std::nullopt,
                                             ListFile::LastByte::None);
  }

  std::chrono::milliseconds lockWait_;
};
}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles(std::chrono::milliseconds lockWait) {
  return std::make_unique<PosixListFileSystem>(lockWait);
}

std::unique_ptr<ListFile> MakeStandardOutputListFile() {
  Fd fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!fd) ThrowErrno(errno);
  return std::make_unique<DirectListFile>(std::move(fd));
}

void IgnoreWriteSignals() {
  // A reader of a pipe or socket that goes away makes a write fail with EPIPE, and a
  // file past the process's size limit (ulimit -f) makes it fail with EFBIG: both are
  // reported and rolled back like any failed write, instead of ending the program
  // silently in the middle of a list.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace corvane::platform
