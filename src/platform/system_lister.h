// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/drive_type.h"
#include "listing/folder_reader.h"
#include "listing/lister.h"
#include "paths/drive_map.h"

// The listing engine over this system's folders. posix/read_folder.cpp and
// win32/read_folder.cpp each define StampFolder and ReadFolder.

namespace corvane::platform {

// The folder's stamp now, without reading its entries; nullopt when the system cannot
// tell.
std::optional<listing::FolderStamp> StampFolder(const std::string& nativeFolder);

// One pass over a folder (listing::FolderReader::read): getdents64 or readdir on
// POSIX, FindFirstFileExW on Windows; names in the file system's own bytes (UTF-8 on
// Windows). Throws Failure in the system's own words.
listing::FolderSnapshot ReadFolder(const std::string& nativeFolder);

// StampFolder and ReadFolder as the lister takes them.
listing::FolderReader SystemFolderReader();

// The lister over this system's folders (see listing::MakeLister for what it keeps).
std::unique_ptr<listing::Lister> MakeSystemLister(listing::NetworkTest onNetwork = {});
std::unique_ptr<listing::Lister> MakeSystemLister(listing::ListerClocks clocks,
                                                  listing::NetworkTest onNetwork = {});

// Asks the drive-type query about the drive that holds a folder (4 is network);
// folders outside every drive count as local.
listing::NetworkTest NetworkDrives(const paths::DriveMap& drives, DriveTypeQuery& types);

// The lister a program's file lists share: the system's, with NetworkDrives over the
// drive-type query that `types` gives. It is asked for only at the first listing, so a
// program may make its lister before the services that own the query.
std::unique_ptr<listing::Lister> MakeProgramLister(const paths::DriveMap& drives,
                                                   std::function<DriveTypeQuery&()> types);

}  // namespace corvane::platform
