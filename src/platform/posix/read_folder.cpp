// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "listing/listing.h"
#include "platform/posix/fd.h"
#include "platform/system_lister.h"

namespace corvane::platform {

using listing::FolderSnapshot;
using listing::FolderStamp;

namespace {

using posix::ThrowErrno;

// The folder's entries as the system gives them. On Linux, getdents64 into a large
// buffer: a million entries take a tenth of the calls that readdir's small buffer
// makes, and no copy of each entry.
class OpenFolder {
 public:
  explicit OpenFolder(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) ThrowErrno(errno);
  }
  ~OpenFolder() { close(fd_); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  // Calls visit(name, type) for every entry, type as dirent's d_type; throws when the
  // read fails part way.
  template <typename Visit>
  void ForEach(Visit visit) {
#if defined(__linux__)
    struct Entry {  // struct linux_dirent64
      std::uint64_t inode;
      std::int64_t offset;
      unsigned short length;
      unsigned char type;
      char name[1];
    };
    constexpr std::size_t kBuffer = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    for (;;) {
      const long got = syscall(SYS_getdents64, fd_, buffer.get(), kBuffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno);
      }
      if (got == 0) return;
      for (long at = 0; at < got;) {
        const char* record = buffer.get() + at;
        unsigned short length;
        std::memcpy(&length, record + offsetof(Entry, length), sizeof length);
        visit(record + offsetof(Entry, name),
              static_cast<unsigned char>(record[offsetof(Entry, type)]));
        at += length;
      }
    }
#else
    DIR* dir = fdopendir(dup(fd_));
    if (dir == nullptr) ThrowErrno(errno);
    struct Closer {
      DIR* dir;
      ~Closer() { closedir(dir); }
    } closer{dir};
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) ThrowErrno(errno);
        return;
      }
      visit(entry->d_name, entry->d_type);
    }
#endif
  }

  int fd() const {
    return fd_;
  }

 private:
  int fd_;
};

// What an entry is: its own type is taken as is; a link, or an entry of a file
// system that does not give types, is asked about with the link followed, so a link
// counts as what it points to and a dangling one as nothing.
unsigned char KindOf(const OpenFolder& folder, const char* name, unsigned char type) {
  if (type != DT_LNK && type != DT_UNKNOWN) return type;
  struct stat info;
  if (fstatat(folder.fd(), name, &info, 0) != 0) return DT_UNKNOWN;
  if (S_ISREG(info.st_mode)) return DT_REG;
  if (S_ISDIR(info.st_mode)) return DT_DIR;
  return DT_UNKNOWN;
}

}  // namespace

FolderSnapshot ReadFolder(const std::string& nativeFolder) {
  OpenFolder folder(nativeFolder);
  FolderSnapshot::Builder names;
  folder.ForEach([&](const char* name, unsigned char type) {
    if (name[0] == '.') return;  // hidden, and "." and ".."
    const unsigned char kind = KindOf(folder, name, type);
    if (kind == DT_REG) {
      names.Add(name);
    } else if (kind == DT_DIR) {
      names.AddFolder(name);
    }
  });
  return names.Finish();
}

std::optional<FolderStamp> StampFolder(const std::string& nativeFolder) {
  struct stat info;
  if (stat(nativeFolder.c_str(), &info) != 0) return std::nullopt;
  auto time = [](const timespec& t) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
  };
  FolderStamp stamp;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.modified = time(info.st_mtim);
  stamp.changed = time(info.st_ctim);
  return stamp;
}

}  // namespace corvane::platform
