// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/win32/handle.h"

namespace corvane::platform::win32 {

// The writers of one list come one after the other: each takes the writers' lock file
// beside the list, then a lock on the list itself, before it reads the file, and keeps
// both until its list is in place. A writer that waits gives up once the holder has
// changed nothing for `wait`, with the failure that says so.

// Waits for the lock on the list while its holder gets on.
void Lock(HANDLE file, const std::wstring& path, std::chrono::milliseconds wait);

// Takes the writers' lock file of `path`, waiting while its holder gets on; an empty
// handle where the folder takes no lock file (or is not there: opening the list says
// why).
Handle TakeWriterLock(const std::wstring& path, std::chrono::milliseconds wait);

// Lets go of the lock on the list and closes its handle.
void Unlock(Handle& file);

}  // namespace corvane::platform::win32
