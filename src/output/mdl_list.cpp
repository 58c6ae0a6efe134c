#include "output/mdl_list.h"

#include <memory>
#include <string_view>

#include "controls/failure_styles.h"
#include "ui/design.h"

namespace corvane::mdlList {

namespace {

// A name as it would appear in a message: line breaks shown, not performed.
std::string Visible(std::string_view name) {
  std::string shown;
  for (char ch : name) {
    if (ch == '\r') {
      shown += "\\r";
    } else if (ch == '\n') {
      shown += "\\n";
    } else {
      shown += ch;
    }
  }
  return shown;
}

void WriteList(const std::string& path, const ListEntries& list, ListFileSystem::Mode mode,
               ListFileSystem& files, MessageBox& messages) {
  std::unique_ptr<ListFile> file;
  const bool written = OwnMessage(messages, std::string(kAppTitle), [&] {
    file = files.Open(path, mode);
    // A last line without its line break would swallow the first new name.
    if (mode == ListFileSystem::Mode::Append && file->EndsInsideLine()) file->Write("\r\n");
    // The count is read afresh before each entry; positions are not limited to 16 bits.
    for (int position = 0; position != list.ListCount(); ++position) {
      const std::string_view name = list.List(position);
      if (name.find_first_of("\r\n") != std::string_view::npos) {
        // Written as is, it would become two names in the file.
        throw Failure("the name \"" + Visible(name) + "\" holds a line break");
      }
      file->Write(name);
      file->Write("\r\n");
    }
    file->Close();
    file.reset();
  });
  if (!written && file) {
    // The lines before the failure stay: closing writes out what is still buffered.
    ResumeNext([&] { file->Close(); });
  }
}

}  // namespace

void SaveFileBoxList(const std::string& path, const FileList& list, ListFileSystem& files,
                     MessageBox& messages) {
  WriteList(path, list, ListFileSystem::Mode::Append, files, messages);
}

void SaveListBoxList(const std::string& path, const ListBox& list, ListFileSystem& files,
                     MessageBox& messages) {
  WriteList(path, list, ListFileSystem::Mode::Output, files, messages);
}

}  // namespace corvane::mdlList
