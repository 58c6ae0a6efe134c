// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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
  // Whether anything was written at all, out or still in the buffer.
  bool wrote() const { return wrote_ || used_ > 0; }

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
    wrote_ = wrote_ || size > 0;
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
  bool wrote_ = false;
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

// The metadata of a file that a new file must carry to take its place unchanged:
// owner, mode, and every extended attribute (the access control list among them,
// as system.posix_acl_access).
struct Metadata {
  struct stat info {};
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Reads the extended attributes; false where they cannot all be read.
bool ReadAttributes(int fd, Metadata& metadata) {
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

// Gives the file the owner and the attributes; the mode only with `mode`, since a
// temporary file stays private while it is written. Returns errno, or 0.
int GiveMetadata(int fd, const Metadata& metadata, bool mode) {
  // The owner first: changing it clears set-user-ID bits that the mode restores.
  if (::fchown(fd, metadata.info.st_uid, metadata.info.st_gid) != 0) return errno;
  for (const auto& [name, value] : metadata.attributes) {
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  // Setting an access list sets the mode's permission bits along: the mode comes last.
  if (::fchmod(fd, mode ? metadata.info.st_mode & 07777 : 0600) != 0) return errno;
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in the folder is (still) the file open as `fd`.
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

std::optional<std::string> ReadAll(int fd, off_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t got = Retry(
        [&] { return ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at)); });
    if (got <= 0) return std::nullopt;
    at += static_cast<std::size_t>(got);
  }
  return bytes;
}

// The target of a write to a regular file, as the kernel opened it: its folder, its
// name there, and the file itself, locked. Every writer of the target takes that
// lock before it reads the file and keeps it until the new list is in place, so
// that writers of one target come one after the other.
struct Target {
  Fd folder;
  std::string name;
  Fd file;  // holds the lock; none for a file that is not there yet
  bool readable = false;
  bool created = false;  // made empty here to be locked: a failure removes it again
  struct stat info {};
};

// A new file of ours beside the target, locked until it is renamed or removed (which
// tells a live one from one that a killed run left). Returns errno, or 0.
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

// Once the rename is done the new list is in place, whatever the folder's sync says
// afterwards.
[[noreturn]] void ThrowAfterRename(int error) {
  throw Failure("the new list is in place but may not be on the disk yet: " +
                std::string(std::strerror(error)));
}

// A list written into a new file beside the target, which takes the target's place
// by a rename once it is whole and on the disk. An append first copies the old bytes.
class RenamedListFile final : public BufferedListFile {
 public:
  RenamedListFile(Target target, Fd temp, std::string tempName, bool append,
                  std::optional<Metadata> old, LastByte last)
      : BufferedListFile(std::move(temp)),
        target_(std::move(target)),
        tempName_(std::move(tempName)),
        append_(append),
        old_(std::move(old)),
        last_(last) {}

  ~RenamedListFile() override {
    if (fd_) RollBack();
  }

  void Commit() override {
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

  LastByte OldLastByte() const override { return last_; }

 private:
  void PutInPlace() {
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

  void RemoveTemp() {
    ::unlinkat(target_.folder.get(), tempName_.c_str(), 0);
    fd_.Reset();
  }

  void RollBack() {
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
  void Release() {
    target_.file.Reset();
    target_.folder.Reset();
  }

  Target target_;
  std::string tempName_;
  bool append_;
  std::optional<Metadata> old_;
  LastByte last_;
};

// A list written into the target itself, where a new file could not take its place
// unchanged (hard links, an owner that cannot be given back, attributes that cannot
// be copied, a folder that takes no new file). The old bytes are kept first, and
// put back on any failure; the lock keeps the other writers waiting meanwhile.
class InPlaceListFile final : public BufferedListFile {
 public:
  InPlaceListFile(Target target, bool append, std::string oldBytes, LastByte last)
      : BufferedListFile(std::move(target.file)),
        target_(std::move(target)),
        append_(append),
        oldBytes_(std::move(oldBytes)),
        last_(last) {}

  ~InPlaceListFile() override {
    if (fd_) RollBack();
  }

  void Commit() override {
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

  LastByte OldLastByte() const override { return last_; }

 private:
  // Only the bytes past the old end changed in an append; a replace wrote over them
  // from the start. The disk blocks up to the old length stay allocated, so putting
  // the old bytes back needs no new space. Best effort: nothing better is left.
  void RollBack() {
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

  Target target_;
  bool append_;
  std::string oldBytes_;  // a replace's copy of the old list
  LastByte last_;
};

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

class PosixListFileSystem : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override {
    if (const std::optional<int> named = NamedDescriptor(path)) {
      Fd fd(::fcntl(*named, F_DUPFD_CLOEXEC, 3));
      if (!fd) ThrowErrno(errno);
      return std::make_unique<DirectListFile>(std::move(fd));
    }
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) ThrowErrno(EAGAIN);  // the target keeps changing under us
      std::variant<std::unique_ptr<ListFile>, Target> opened = OpenTarget(path, mode);
      if (auto* direct = std::get_if<std::unique_ptr<ListFile>>(&opened)) return std::move(*direct);
      Target& target = std::get<Target>(opened);
      if (!target.file && mode == Mode::Append) continue;  // made by another meanwhile
      if (target.file) {
        if (Retry([&] { return ::flock(target.file.get(), LOCK_EX); }) != 0) ThrowErrno(errno);
        // Locked: the name must still show this file, or another writer has put a new
        // one in its place meanwhile, and that one is the target now.
        if (::fstat(target.file.get(), &target.info) != 0) ThrowErrno(errno);
        if (!NamesFile(target.folder.get(), target.name, target.info)) continue;
      }
      return OpenRegular(std::move(target), mode == Mode::Append);
    }
  }

 private:
  // Opens the path as the kernel resolves it, links included: the kernel applies its
  // own protection (fs.protected_symlinks) to the links that it follows. Gives a
  // device or pipe written directly, or the regular file's folder and name.
  static std::variant<std::unique_ptr<ListFile>, Target> OpenTarget(const std::string& path,
                                                                    Mode mode) {
    // Without blocking: a FIFO without a reader fails at once (ENXIO).
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Target target;
    bool throughLink = false;
    Fd fd(Retry([&] { return ::open(path.c_str(), flags | O_NOFOLLOW); }));
    if (!fd && errno == ELOOP) {
      // The last part is a link: let the kernel follow it, or refuse to.
      throughLink = true;
      fd = Fd(Retry([&] { return ::open(path.c_str(), flags); }));
      if (!fd && errno == ENOENT) {
        // A link to a missing file: made where the kernel takes it, as the shell's
        // redirect makes it, and removed again if the write fails.
        fd = Fd(Retry([&] { return ::open(path.c_str(), flags | O_CREAT, 0666); }));
        target.created = static_cast<bool>(fd);
      }
    }
    if (!fd && errno != ENOENT) ThrowErrno(errno);
    if (fd) {
      struct stat info;
      if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno);
      if (!S_ISREG(info.st_mode)) return OpenDirect(std::move(fd));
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
                        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    const ListFile::LastByte last = append && target.readable
                                        ? ReadLastByte(target.file.get(), target.info.st_size)
                                        : ListFile::LastByte::None;
    // Can a new file take the old one's place unchanged? Not where the file has other
    // names, nor where its owner or attributes cannot be given to a new file.
    Metadata old{target.info, {}};
    bool replaceable = target.info.st_nlink == 1 &&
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
        if (append) {
          if (const int error = CopyBytes(target.file.get(), temp.get(), target.info.st_size)) {
            ::unlinkat(target.folder.get(), tempName.c_str(), 0);
            ThrowErrno(error);
          }
        }
        return std::make_unique<RenamedListFile>(std::move(target), std::move(temp),
                                                 std::move(tempName), append, std::move(old), last);
      }
    }
    // In place: a replace keeps the old bytes aside first; an append leaves them.
    std::string oldBytes;
    if (!append) {
      if (!target.readable) ThrowErrno(EACCES);
      std::optional<std::string> read = ReadAll(target.file.get(), target.info.st_size);
      if (!read) ThrowErrno(errno != 0 ? errno : EIO);
      oldBytes = std::move(*read);
    }
    const off_t start = append ? target.info.st_size : 0;
    if (::lseek(target.file.get(), start, SEEK_SET) < 0) ThrowErrno(errno);
    return std::make_unique<InPlaceListFile>(std::move(target), append, std::move(oldBytes), last);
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

void IgnoreWriteSignals() {
  // A reader of a pipe or socket that goes away makes a write fail with EPIPE, and a
  // file past the process's size limit (ulimit -f) makes it fail with EFBIG: both are
  // reported and rolled back like any failed write, instead of ending the program
  // silently in the middle of a list.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace corvane::platform
