// SPDX-License-Identifier: MIT
#include "output/mdl_list.h"

#include "controls/failure_styles.h"
#include "output/list_writer.h"
#include "shared/title.h"

namespace corvane::mdlList {

namespace {

void WriteList(const std::string& path, const ListEntries& list, ListFileSystem::Mode mode,
               ListFileSystem& files, MessageBox& messages) {
  // The default ListFormat writes the list file's own CR LF form; any failure is shown in a box
  // titled with the program's name and goes no further.
  OwnMessage(messages, std::string(kAppTitle), [&] { WriteListFile(files, path, list, mode); });
}

}  // namespace

void SaveFileBoxList(const std::string& path, const FileList& list, ListFileSystem& files,
                     MessageBox& messages) {
  // The file list's entries go after the file's last byte.
  WriteList(path, list, ListFileSystem::Mode::Append, files, messages);
}

void SaveListBoxList(const std::string& path, const ListBox& list, ListFileSystem& files,
                     MessageBox& messages) {
  // The list box's entries replace the file's whole content.
  WriteList(path, list, ListFileSystem::Mode::Output, files, messages);
}

}  // namespace corvane::mdlList
