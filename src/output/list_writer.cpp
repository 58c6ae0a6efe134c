#include "output/list_writer.h"

#include <memory>
#include <string_view>

#include "controls/failure.h"

namespace corvane {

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

void WriteEach(ListFile& file, const ListNames& names) {
  // The count is read afresh before each entry; positions are not limited to 16 bits.
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (name.find_first_of("\r\n") != std::string_view::npos) {
      // Written as is, it would become two names in the file.
      throw Failure("the name \"" + Visible(name) + "\" holds a line break");
    }
    file.Write(name);
    file.Write("\r\n");
  }
}

}  // namespace

void WriteNames(ListFile& file, const ListNames& names) {
  WriteEach(file, names);
  file.Close();
}

void WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                   ListFileSystem::Mode mode) {
  std::unique_ptr<ListFile> file = files.Open(path, mode);
  // A last line without its line break would swallow the first new name.
  if (mode == ListFileSystem::Mode::Append && file->EndsInsideLine()) file->Write("\r\n");
  WriteNames(*file, names);
}

}  // namespace corvane
