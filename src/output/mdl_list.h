// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "controls/file_list.h"
#include "controls/list_box.h"
#include "controls/list_file.h"
#include "controls/message_box.h"

namespace corvane {

// The list file writers. A list file holds one bare name per line, CR LF after
// every line, nothing else. Each writer reports its own failure in a message box
// ("An error has occured " and the system's description) and never passes it on;
// after a failure the file is byte for byte what it was before.
namespace mdlList {

// Appends every entry of a file list to the file, creating it when missing.
void SaveFileBoxList(const std::string& path, const FileList& list, ListFileSystem& files,
                     MessageBox& messages);

// Replaces the file's content with every entry of a list box, creating it when missing.
void SaveListBoxList(const std::string& path, const ListBox& list, ListFileSystem& files,
                     MessageBox& messages);

}  // namespace mdlList
}  // namespace corvane
