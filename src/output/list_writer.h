// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/list_entries.h"
#include "controls/list_file.h"
#include "output/list_form.h"

namespace corvane {

// The list file writer without any window: what "Create List" and the command line
// both write with. A list file holds one bare name per line, CR LF after every line,
// nothing else.

// Writes the names into the file at path: Append adds them after the file's last
// byte (first ending an unterminated last line), Output replaces the file's content.
// All or nothing: every name is checked before the file is touched, and on any
// failure the file is byte for byte what it was before (a file that did not exist
// is removed again). Throws Failure with the system's description. `format` gives
// the bytes each name becomes (the list file's own form unless told). Gives the
// number a further map would take (for the numbered form).
int WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                  ListFileSystem::Mode mode, const ListFormat& format = {});

// Writes the names to a list file that is already open (standard output, say) and
// commits it. Every name is checked before the first is written. Throws Failure.
// Gives the number a further map would take.
int WriteNames(ListFile& file, const ListNames& names, ListForm form = ListForm::CrLf);

}  // namespace corvane
