#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/system_services.h"

namespace corvane::platform {
namespace {

[[noreturn]] void ThrowErrno(int error) {
  throw Failure(std::strerror(error));
}

// A list file on a POSIX system: names are written as their bytes. Writes gather in a
// buffer, so a million short names cost a few hundred system calls.
class PosixListFile : public ListFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  PosixListFile(int fd, bool endsInsideLine)
      : fd_(fd), endsInsideLine_(endsInsideLine), buffer_(new char[kBufferSize]) {}

  ~PosixListFile() override {
    if (fd_ < 0) return;
    // Close was not reached, most likely because a write failed: keep what was written
    // before, as far as the system lets us, and never throw from here.
    try {
      Flush();
    } catch (const Failure&) {
    }
    ::close(fd_);
  }

  PosixListFile(const PosixListFile&) = delete;
  PosixListFile& operator=(const PosixListFile&) = delete;

  void Write(std::string_view text) override {
    // The common case, a name or a line end that fits, stays a copy: everything else
    // is kept out of line so that this stays small.
    if (text.size() <= kBufferSize - used_ && fd_ >= 0) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteMore(text);
  }

  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    try {
      Flush();
    } catch (const Failure&) {
      fd_ = -1;
      ::close(fd);
      throw;
    }
    fd_ = -1;
    // Some file systems report a failed write only here (NFS, a full quota).
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
  }

  bool EndsInsideLine() const override { return endsInsideLine_; }

 private:
  [[gnu::noinline]] void WriteMore(std::string_view text) {
    if (fd_ < 0) throw Failure(std::strerror(EBADF));
    Flush();
    if (text.size() >= kBufferSize) {
      WriteAll(text.data(), text.size());
      return;
    }
    std::memcpy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  }

  void Flush() {
    std::size_t used = used_;
    // What could not be written is dropped: after a failure the caller stops, and a
    // later Close must not report the same failure twice.
    used_ = 0;
    WriteAll(buffer_.get(), used);
  }

  void WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      ssize_t written = ::write(fd_, data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno);
      }
      if (written == 0) ThrowErrno(EIO);
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  int fd_;
  bool endsInsideLine_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// Whether a file opened for appending holds bytes and its last one is not a line
// feed. The list file itself is open for writing only, so the last byte is read
// through a second, read-only descriptor of the same file. Anything that cannot be
// read at a position (a device, a pipe, a file without read permission) counts as
// ending a line.
bool EndsInsideLine(int fd, const std::string& path) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
  int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (reader < 0) return false;
  struct stat readerInfo;
  char last = '\n';
  ssize_t got = -1;
  if (fstat(reader, &readerInfo) == 0 && readerInfo.st_dev == info.st_dev &&
      readerInfo.st_ino == info.st_ino) {
    do {
      got = ::pread(reader, &last, 1, info.st_size - 1);
    } while (got < 0 && errno == EINTR);
  }
  ::close(reader);
  return got == 1 && last != '\n';
}

class PosixListFileSystem : public ListFileSystem {
 public:
  std::unique_ptr<ListFile> Open(const std::string& path, Mode mode) override {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowErrno(errno);
    bool insideLine = mode == Mode::Append && EndsInsideLine(fd, path);
    return std::make_unique<PosixListFile>(fd, insideLine);
  }
};

}  // namespace

std::unique_ptr<ListFileSystem> MakeSystemListFiles() {
  return std::make_unique<PosixListFileSystem>();
}

std::unique_ptr<ListFile> MakeStandardOutputListFile() {
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) ThrowErrno(errno);
  return std::make_unique<PosixListFile>(fd, false);
}

}  // namespace corvane::platform
