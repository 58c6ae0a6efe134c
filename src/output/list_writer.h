#pragma once

#include <string>

#include "controls/list_entries.h"
#include "controls/list_file.h"

namespace corvane {

// The list file writer without any window: what "Create List" and the command line
// both write with. A list file holds one bare name per line, CR LF after every line,
// nothing else.

// Writes the names into the file at path: Append adds them after the file's last
// byte (first ending an unterminated last line), Output replaces the file's content.
// Throws Failure with the system's description; the file is then as it was before.
void WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                   ListFileSystem::Mode mode);

// Writes the names to a list file that is already open (standard output, say) and
// closes it. Throws Failure.
void WriteNames(ListFile& file, const ListNames& names);

}  // namespace corvane
