// SPDX-License-Identifier: MIT
// The list writer against pipes: a reader that goes away mid-list, and a bad name
// that must reach no reader, since nothing written to a pipe can be taken back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "list_writer_faults.h"
#include "platform/system_list_files.h"

namespace corvane::platform {
namespace {

using namespace faults;

// A reader that goes away mid-list: the write fails like any other instead of the
// program ending silently.
TEST(ListWriterFaults, AFifoWhoseReaderGoesAwayFailsTheWrite) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    close(reader);  // the only reader is the parent's
    alarm(30);
    IgnoreWriteSignals();
    std::string report = "ok";
    try {
      WriteListFile(*MakeSystemListFiles(), fifo, kBig, Mode::Output);
    } catch (const Failure& failure) {
      report = failure.description();
    }
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  // Take the first bytes, then go away.
  char some[100];
  ssize_t got = 0;
  for (int i = 0; i < 3000 && got <= 0; ++i) {
    got = read(reader, some, sizeof some);
    if (got <= 0) usleep(1000);
  }
  EXPECT_GT(got, 0);
  close(reader);
  std::string report;
  char buffer[256];
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(report, "Broken pipe");
}

// A device or pipe cannot be rolled back: a bad name late in the list keeps even the
// names before it from its reader.
TEST(ListWriterFaults, ABadNameReachesNoPipe) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::vector<std::string> names = Numbered("n", 5000).all();
  names[4000] = "bad\nname.unr";
  for (Mode mode : {Mode::Output, Mode::Append}) {
    try {
      WriteListFile(*MakeSystemListFiles(), fifo, Names(names), mode);
      ADD_FAILURE() << "wrote a name with a line break";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.description(), "the name \"bad\\nname.unr\" holds a line break");
    }
    char some[16];
    EXPECT_EQ(read(reader, some, sizeof some), 0);  // no writer left, nothing written
  }
  close(reader);
}

}  // namespace
}  // namespace corvane::platform
