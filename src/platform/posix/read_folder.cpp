#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "controls/failure.h"
#include "platform/listing.h"

namespace corvane::platform {
namespace {

[[noreturn]] void ThrowErrno(int error) {
  throw Failure(std::strerror(error));
}

class OpenFolder {
 public:
  explicit OpenFolder(const std::string& path) : dir_(opendir(path.c_str())) {
    if (dir_ == nullptr) ThrowErrno(errno);
  }
  ~OpenFolder() { closedir(dir_); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  // Calls visit(entry) for every entry; throws when the read fails part way.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir_);
      if (entry == nullptr) {
        if (errno != 0) ThrowErrno(errno);
        return;
      }
      visit(*entry);
    }
  }

  int fd() const { return dirfd(dir_); }

 private:
  DIR* dir_;
};

// What an entry is: its own type is taken as is; a link, or an entry of a file
// system that does not give types, is asked about with the link followed, so a link
// counts as what it points to and a dangling one as nothing.
unsigned char KindOf(const OpenFolder& folder, const dirent& entry) {
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return entry.d_type;
  struct stat info;
  if (fstatat(folder.fd(), entry.d_name, &info, 0) != 0) return DT_UNKNOWN;
  if (S_ISREG(info.st_mode)) return DT_REG;
  if (S_ISDIR(info.st_mode)) return DT_DIR;
  return DT_UNKNOWN;
}

}  // namespace

FolderSnapshot ReadFolder(const std::string& nativeFolder) {
  OpenFolder folder(nativeFolder);
  FolderSnapshot::Builder names;
  folder.ForEach([&](const dirent& entry) {
    if (entry.d_name[0] == '.') return;  // hidden, and "." and ".."
    const unsigned char kind = KindOf(folder, entry);
    if (kind == DT_REG) {
      names.add(entry.d_name);
    } else if (kind == DT_DIR) {
      names.addFolder(entry.d_name);
    }
  });
  return names.finish();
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
