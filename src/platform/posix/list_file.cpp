// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/system_services.h"

namespace corvane::platform {
namespace {

// Temporary files of a replace sit beside the target under this recognisable name,
// so that those left by a killed run can be found and cleared.
constexpr std::string_view kTempPrefix = ".corvane-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 16;

[[noreturn]] void ThrowErrno(int error) {
  throw Failure(std::strerror(error));
}

template <class Call>
auto Retry(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// An owned descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { Reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes, giving close's own result: some file systems (NFS, a full quota)
  // report a failed write only here.
  int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomDigits + kTempSuffix.size() ||
      !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
    return false;
  }
  for (char c : name.substr(kTempPrefix.size(), kTempRandomDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string RandomTempName() {
  unsigned char bytes[kTempRandomDigits / 2];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    got += static_cast<std::size_t>(n);
  }
  std::string name(kTempPrefix);
  for (unsigned char byte : bytes) {
    name += "0123456789abcdef"[byte >> 4];
    name += "0123456789abcdef"[byte & 15];
  }
  name += kTempSuffix;
  return name;
}

// A writer holds an exclusive lock on its temporary file from before its name could
// be seen until it is renamed or removed. A temporary file of ours that can be
// locked therefore belongs to a run that died: remove it. Best effort; nothing here
// fails the write.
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
    if (!stale || ::fstat(stale.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || ::flock(stale.get(), LOCK_EX | LOCK_NB) != 0) {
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

// The file a path names, with symbolic links in its last component followed: a list
// written "into" a link goes beside the file it points to, and the link stays.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (hops == 40) ThrowErrno(ELOOP);
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) ThrowErrno(errno);
    if (static_cast<std::size_t>(length) == target.size()) continue;  // grew meanwhile: again
    target.resize(static_cast<std::size_t>(length));
    if (target.starts_with('/')) {
      current = target;
    } else {
      const std::size_t slash = current.rfind('/');
      current = slash == std::string::npos ? target : current.substr(0, slash + 1) + target;
    }
  }
}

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

// Folders whose file system cannot sync a folder answer EINVAL; there the rename
// is as durable as that file system makes it.
int SyncFolder(int folder) {
  if (::fsync(folder) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

// Names are written as their bytes. Writes gather in a buffer, so a million short
// names cost a few hundred system calls. The first failure sticks: a file that
// failed once never commits.
class BufferedListFile : public ListFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit BufferedListFile(Fd fd) : fd_(std::move(fd)), buffer_(new char[kBufferSize]) {}
  BufferedListFile(const BufferedListFile&) = delete;
  BufferedListFile& operator=(const BufferedListFile&) = delete;

  void Write(std::string_view text) override {
    // The common case, a piece that fits, stays a copy: everything else is kept out
    // of line so that this stays small.
    if (text.size() <= kBufferSize - used_ && error_ == 0) {
      Copy(buffer_.get() + used_, text);
      used_ += text.size();
      return;
    }
    WriteMore(text);
  }

  void WriteLine(std::string_view name) override {
    if (name.size() + 2 <= kBufferSize - used_ && error_ == 0) {
      char* at = buffer_.get() + used_;
      Copy(at, name);
      at[name.size()] = '\r';
      at[name.size() + 1] = '\n';
      used_ += name.size() + 2;
      return;
    }
    Write(name);
    Write("\r\n");
  }

  LastByte OldLastByte() const override { return LastByte::None; }
  bool RollsBack() const override { return true; }

 protected:
  // Writes out the buffer; throws the first failure, now or from before.
  void Flush() {
    if (error_ != 0) ThrowErrno(error_);
    const std::size_t used = std::exchange(used_, 0);
    WriteAll(buffer_.get(), used);
  }

  // Throws the failure and keeps it for any later call.
  [[noreturn]] void Fail(int error) {
    error_ = error;
    ThrowErrno(error);
  }

  Fd fd_;

 private:
  // Most names are 8 to 16 bytes: two fixed-size moves that overlap cost less than a
  // call of memcpy.
  static void Copy(char* to, std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
      std::memcpy(to, text.data(), 8);
      std::memcpy(to + size - 8, text.data() + size - 8, 8);
    } else {
      std::memcpy(to, text.data(), size);
    }
  }

  [[gnu::noinline]] void WriteMore(std::string_view text) {
    Flush();
    if (text.size() >= kBufferSize) {
      WriteAll(text.data(), text.size());
      return;
    }
    std::memcpy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  }

  void WriteAll(const char* data, std::size_t size) {
    if (!fd_) Fail(EBADF);
    while (size > 0) {
      const ssize_t written = ::write(fd_.get(), data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
      }
      if (written == 0) Fail(EIO);
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

// A device, a pipe, a socket or standard output: written as it goes, nothing to
// roll back.
class DirectListFile final : public BufferedListFile {
 public:
  using BufferedListFile::BufferedListFile;
  bool RollsBack() const override { return false; }
  ~DirectListFile() override {
    if (!fd_) return;
    // Dropped without a commit: a pipe's reader still gets what was written.
    try {
      Flush();
    } catch (const Failure&) {
    }
  }

  void Commit() override {
    Flush();
    if (fd_.Close() != 0 && errno != EINTR) Fail(errno);
  }
};

// Appending to a regular file: on failure the file is cut back to the size it had,
// or removed when this write created it.
class AppendListFile final : public BufferedListFile {
 public:
  AppendListFile(Fd fd, std::string path, bool created, off_t oldSize, LastByte last)
      : BufferedListFile(std::move(fd)),
        path_(std::move(path)),
        created_(created),
        oldSize_(oldSize),
        last_(last) {}

  ~AppendListFile() override {
    if (fd_) RollBack();
  }

  void Commit() override {
    if (!fd_) Fail(EBADF);
    try {
      Flush();
      if (::fsync(fd_.get()) != 0) Fail(errno);
      if (created_) {  // the new name must survive a crash as well
        const Fd folder = OpenFolder(Split(path_).folder);
        if (const int error = SyncFolder(folder.get())) Fail(error);
      }
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    // The data is on the disk: close has nothing left to report.
    fd_.Close();
  }

  LastByte OldLastByte() const override { return last_; }

 private:
  void RollBack() {
    if (created_) {
      struct stat file;
      struct stat named;
      if (::fstat(fd_.get(), &file) == 0 && ::stat(path_.c_str(), &named) == 0 &&
          file.st_dev == named.st_dev && file.st_ino == named.st_ino) {
        ::unlink(path_.c_str());
      }
    } else if (Retry([&] { return ::ftruncate(fd_.get(), oldSize_); }) == 0) {
      ::fsync(fd_.get());
    }
    fd_.Reset();
  }

  std::string path_;
  bool created_;
  off_t oldSize_;
  LastByte last_;
};

// Replacing a regular file: the list goes into a temporary file beside it, which
// takes the target's place only once it is whole and on the disk.
class ReplaceListFile final : public BufferedListFile {
 public:
  ReplaceListFile(Fd fd, Fd folder, std::string tempName, std::string name,
                  std::optional<struct stat> old)
      : BufferedListFile(std::move(fd)),
        folder_(std::move(folder)),
        tempName_(std::move(tempName)),
        name_(std::move(name)),
        old_(old) {}

  ~ReplaceListFile() override {
    if (fd_) RollBack();
  }

  void Commit() override {
    if (!fd_) Fail(EBADF);
    try {
      Flush();
      if (old_) {
        // The owner first: changing it clears set-user-ID bits that the mode restores.
        if (::fchown(fd_.get(), old_->st_uid, old_->st_gid) != 0) {
          // Else the group alone, if we may; a cast to void does not quiet GCC here.
          [[maybe_unused]] const int groupKept =
              ::fchown(fd_.get(), static_cast<uid_t>(-1), old_->st_gid);
        }
        if (::fchmod(fd_.get(), old_->st_mode & 07777) != 0) Fail(errno);
      }
      if (::fsync(fd_.get()) != 0) Fail(errno);
      if (::renameat(folder_.get(), tempName_.c_str(), folder_.get(), name_.c_str()) != 0) {
        Fail(errno);
      }
    } catch (const Failure&) {
      RollBack();
      throw;
    }
    fd_.Close();  // after fsync close has nothing left to report; this drops the lock
    // The list is in place now; what is left is making the rename itself durable.
    const int error = SyncFolder(folder_.get());
    folder_.Reset();
    if (error != 0) Fail(error);
  }

 private:
  void RollBack() {
    ::unlinkat(folder_.get(), tempName_.c_str(), 0);
    fd_.Reset();
    folder_.Reset();
  }

  Fd folder_;
  std::string tempName_;
  std::string name_;
  std::optional<struct stat> old_;
};

std::unique_ptr<ListFile> OpenDirect(Fd fd) {
  // Opened without blocking, so that a FIFO without a reader failed at once; the
  // writes themselves block as usual.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
  return std::make_unique<DirectListFile>(std::move(fd));
}

std::unique_ptr<ListFile> OpenReplace(const std::string& target, std::optional<struct stat> old) {
  FolderAndName split = Split(target);
  Fd folder = OpenFolder(split.folder);
  ClearStaleTemps(folder.get());
  // Owner and mode are set from the old file at the end; until then nobody else may
  // read it. A new file takes the usual mode and umask.
  const mode_t mode = old ? 0600 : 0666;
  for (;;) {
    std::string tempName = RandomTempName();
    // O_EXCL with O_NOFOLLOW: nothing planted under that name is ever written into.
    Fd fd(Retry([&] {
      return ::openat(folder.get(), tempName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }));
    if (!fd) {
      if (errno == EEXIST) continue;
      ThrowErrno(errno);
    }
    if (Retry([&] { return ::flock(fd.get(), LOCK_EX); }) != 0) {
      const int error = errno;
      ::unlinkat(folder.get(), tempName.c_str(), 0);
      ThrowErrno(error);
    }
    // Another run clearing stale files may have taken it between the two calls.
    struct stat info;
    if (::fstat(fd.get(), &info) == 0 && info.st_nlink == 0) continue;
    return std::make_unique<ReplaceListFile>(std::move(fd), std::move(folder), std::move(tempName),
                                             std::move(split.name), old);
  }
}

ListFile::LastByte ReadLastByte(int fd, off_t size) {
  if (size <= 0) return ListFile::LastByte::None;
  char last = 0;
  if (Retry([&] { return ::pread(fd, &last, 1, size - 1); }) != 1) return ListFile::LastByte::None;
  if (last == '\n') return ListFile::LastByte::LineFeed;
  if (last == '\r') return ListFile::LastByte::CarriageReturn;
  return ListFile::LastByte::Other;
}

std::unique_ptr<ListFile> OpenAppend(const std::string& target, Fd fd) {
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno);
  // The last byte is read through the descriptor that writes, where the file lets
  // itself be opened for reading too; the same file, or not at all.
  Fd both(Retry([&] { return ::open(target.c_str(), O_RDWR | O_APPEND | O_NOCTTY | O_CLOEXEC); }));
  struct stat bothInfo;
  if (both && ::fstat(both.get(), &bothInfo) == 0 && bothInfo.st_dev == info.st_dev &&
      bothInfo.st_ino == info.st_ino) {
    fd = std::move(both);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
  const ListFile::LastByte last = ReadLastByte(fd.get(), info.st_size);
  return std::make_unique<AppendListFile>(std::move(fd), target, false, info.st_size, last);
}

class PosixListFileSystem : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override {
    const std::string target = ResolveLinks(path);
    for (int attempt = 0;; ++attempt) {
      // Without blocking: a FIFO without a reader fails at once (ENXIO).
      Fd fd(Retry([&] {
        return ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                          (mode == Mode::Append ? O_APPEND : 0));
      }));
      if (!fd && errno != ENOENT) ThrowErrno(errno);
      if (fd) {
        struct stat info;
        if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno);
        if (!S_ISREG(info.st_mode)) return OpenDirect(std::move(fd));
        if (mode == Mode::Append) return OpenAppend(target, std::move(fd));
        fd.Reset();
        return OpenReplace(target, info);
      }
      if (mode == Mode::Output) return OpenReplace(target, std::nullopt);
      // A new file for appending: created here, so that a failure removes it again.
      Fd created(Retry([&] {
        return ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      }));
      if (created) {
        return std::make_unique<AppendListFile>(std::move(created), target, true, 0,
                                                ListFile::LastByte::None);
      }
      // Someone else created it meanwhile: open what is there now.
      if (errno != EEXIST || attempt == 3) ThrowErrno(errno);
    }
  }
};

}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles() {
  return std::make_unique<PosixListFileSystem>();
}

std::unique_ptr<ListFile> MakeStandardOutputListFile() {
  Fd fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!fd) ThrowErrno(errno);
  return std::make_unique<DirectListFile>(std::move(fd));
}

void IgnoreBrokenPipes() {
  // A reader of a pipe or socket that goes away makes a write fail with EPIPE, which
  // is reported like any failed write, instead of ending the program silently.
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace corvane::platform
