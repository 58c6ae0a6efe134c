// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/cursor.h"
#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/registry.h"

// Everything that an operating system's folder of the platform layer (posix/, win32/)
// must provide, and nothing else: the rest of the layer is written once over these. A
// new system is one new folder that defines each of them.

namespace corvane::platform {

class DriveMap;         // platform/drive_map.h
class FolderSnapshot;   // platform/folder_snapshot.h
struct GameLookup;      // platform/game_location.h
enum class GameSearch;  // platform/game_location.h

// --- The game --------------------------------------------------------------------

// Looks for the game once. Windows: the installer's registry value names its folder.
// Linux: an explicit $WINEPREFIX decides alone; without one, the first of ~/.wine, the
// launchers' prefixes and the native install folders that holds it. Registry files that
// could not be read on the way are named in GameLookup::unreadable. With
// GameSearch::Every the look goes on past the first install and gathers them all.
GameLookup FindGameOnSystem(GameSearch search);
GameLookup FindGameOnSystem();  // to the first install

// --- Drives ----------------------------------------------------------------------

// The drive letters and their folders (DriveMap::System forwards here). Windows: the
// system's drives, in its order. Linux: the dosdevices/ links of the Wine prefix the
// lookup chose, else c: for / and the mounted user volumes after it. The form without
// a lookup looks for the game itself where the drives depend on it.
DriveMap MakeSystemDriveMap(const GameLookup& game);
DriveMap MakeSystemDriveMap();

// The type of each drive, as GetDriveType numbers it (4 is network). Windows asks the
// system; Linux takes the Wine prefix's own drive types first, then the mount table.
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives,
                                                     const GameLookup& game);
std::unique_ptr<DriveTypeQuery> MakeSystemDriveTypes(const DriveMap& drives);

// --- Registry --------------------------------------------------------------------

// HKEY_LOCAL_MACHINE as the game's installer left it. Windows: the system's registry.
// Linux: the system.reg of the Wine prefix the lookup chose; for a native install
// only the game's folder; without either, a registry where every value is missing.
std::unique_ptr<RegistryReader> MakeSystemRegistry(const GameLookup& game);
std::unique_ptr<RegistryReader> MakeSystemRegistry();

// --- Folders ---------------------------------------------------------------------

// What tells whether a folder changed since it was read: its identity and its times.
struct FolderStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::chrono::system_clock::time_point modified;
  std::chrono::system_clock::time_point changed;  // of the folder's own record
  bool operator==(const FolderStamp&) const = default;
};
// The folder's stamp now, without reading its entries; nullopt when the system cannot
// tell. The lister's cache trusts a kept snapshot only while this is unchanged.
std::optional<FolderStamp> StampFolder(const std::string& nativeFolder);

// One pass over a folder: its files (links to files included) and its sub-folders,
// hidden ones left out, names in the file system's own bytes (UTF-8 on Windows). What
// MakeSystemLister() reads with. Throws Failure in the system's own words.
FolderSnapshot ReadFolder(const std::string& nativeFolder);

// --- List files ------------------------------------------------------------------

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

// --- The cursor ------------------------------------------------------------------

// GetCursorPos on Windows; nullptr elsewhere, where the toolkit knows the cursor.
std::unique_ptr<Cursor> MakeSystemCursor();

}  // namespace corvane::platform
