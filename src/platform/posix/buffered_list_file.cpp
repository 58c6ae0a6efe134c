// SPDX-License-Identifier: MIT
#include "platform/posix/buffered_list_file.h"

#include <unistd.h>

#include <cerrno>

namespace corvane::platform::posix {

void BufferedListFile::WriteMore(std::string_view text) {
  // Earlier bytes go out before this piece, and a failure kept from before is thrown here.
  Flush();
  // A piece at least as large as the whole buffer bypasses it. A smaller piece starts the emptied
  // buffer.
  if (text.size() >= kBufferSize) {
    WriteAll(text.data(), text.size());
    return;
  }
  std::memcpy(buffer_.get(), text.data(), text.size());
  used_ = text.size();
}

void BufferedListFile::WriteAll(const char* data, std::size_t size) {
  if (!fd_) Fail(EBADF);
  if (size == 0) return;
  // wrote_ is set before the hook runs, so a hook that throws is never called again. Its failure
  // is kept by Fail.
  if (!wrote_) {
    wrote_ = true;
    try {
      BeforeFirstWrite();
    } catch (const Failure& failure) {
      Fail(failure);
    }
  }
  while (size > 0) {
    const ssize_t written = ::write(fd_.get(), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    // A write that moves no bytes would loop forever, so it is reported as EIO.
    if (written == 0) Fail(EIO);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

DirectListFile::~DirectListFile() {
  // A file whose descriptor was already closed by Commit has nothing to flush.
  if (!fd_) return;
  // Dropped without a commit: a pipe's reader still gets what was written.
  try {
    // A failed flush is dropped, since a destructor must not throw.
    Flush();
  } catch (const Failure&) {
  }
}

void DirectListFile::Commit() {
  Flush();
  // Close can report a failed write that write itself did not.
  if (fd_.Close() != 0 && errno != EINTR) Fail(errno);
}

}  // namespace corvane::platform::posix
