// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>

#include "controls/list_file.h"

// Defined by posix/list_file.cpp and win32/list_file.cpp.

namespace corvane::platform {

// How long a writer waits for another writer of the same file that makes no progress
// (stopped, say) before it gives up with a message.
inline constexpr std::chrono::milliseconds kListLockWait{5000};

// Opens the files that lists are written to: a replace or an append of a regular file
// that either takes effect whole or leaves the file as it was, with writers of one file
// one after the other; devices and pipes written directly. A writer gives up after
// `lockWait` behind another that makes no progress.
std::unique_ptr<ListFileSystem> MakeSystemListFiles(
    std::chrono::milliseconds lockWait = kListLockWait);

// The process's standard output as a list file, for the command line: written
// directly, in the system's code page where the platform has one.
std::unique_ptr<ListFile> MakeStandardOutputListFile();

// Makes a write to a pipe or socket whose reader went away (SIGPIPE), and a write past
// the process's file size limit (SIGXFSZ), fail like any other write (EPIPE, EFBIG)
// instead of ending the process silently. For the whole process: call it first thing
// in main. Nothing to do on Windows.
void IgnoreWriteSignals();

}  // namespace corvane::platform
