// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/posix/fd.h"

namespace corvane::platform::posix {

// The temporary files that a replace writes beside its target, named by the rule in
// paths/temp_name.h.

// A writer holds an exclusive lock on its temporary file from before its name could
// be seen until it is renamed or removed. A temporary file of ours that can be
// locked therefore belongs to a run that died: this removes it. Best effort; nothing
// here fails the write.
void ClearStaleTemps(int folder);

// A new file of ours in the folder, locked until it is renamed or removed (which
// tells a live one from one that a killed run left). Returns errno, or 0.
int CreateTemp(int folder, mode_t mode, Fd& fd, std::string& tempName);

}  // namespace corvane::platform::posix
