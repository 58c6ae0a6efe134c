// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/cursor.h"
#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/registry.h"
#include "controls/services.h"
#include "platform/drive_map.h"
#include "platform/game_location.h"

namespace corvane::platform {

// The operating system's registry, drive types and list files, as the logic sees them.
// On Linux the registry and the drive types come from the Wine prefix the look for
// the game chose (platform/game_location.h), and drive types otherwise from the mount
// table; for a native install the registry holds only the game's folder. The forms
// without a lookup look for the game themselves.
std::unique_ptr<RegistryReader> MakeSystemRegistry(const GameLookup& game);
std::unique_ptr<RegistryReader> MakeSystemRegistry();
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives,
                                                     const GameLookup& game);
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives);
std::unique_ptr<ListFileSystem> MakeSystemListFiles();
// All three, as the program takes them.
PlatformServices MakeSystemServices(const DriveMap& drives, const GameLookup& game);
PlatformServices MakeSystemServices(const DriveMap& drives);
// The process's standard output as a list file, for the command line: written
// directly, in the system's code page where the platform has one.
std::unique_ptr<ListFile> MakeStandardOutputListFile();
// Makes a write to a pipe or socket whose reader went away (SIGPIPE), and a write past
// the process's file size limit (SIGXFSZ), fail like any other write (EPIPE, EFBIG)
// instead of ending the process silently. For the whole process: call it first thing
// in main. Nothing to do on Windows.
void IgnoreWriteSignals();
// GetCursorPos on Windows; nullptr elsewhere, where the toolkit knows the cursor.
std::unique_ptr<Cursor> MakeSystemCursor();

}  // namespace corvane::platform
