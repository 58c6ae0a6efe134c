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

// Written as is, a name with a line break would become two names in the file. All
// names are checked before anything is written, so that such a name leaves the
// target untouched even where nothing can be rolled back.
void CheckNames(const ListNames& names) {
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (name.find_first_of("\r\n") != std::string_view::npos) {
      throw Failure("the name \"" + Visible(name) + "\" holds a line break");
    }
  }
}

void WriteEach(ListFile& file, const ListNames& names) {
  // The count is read afresh before each entry; positions are not limited to 16 bits.
  for (int position = 0; position != names.ListCount(); ++position) {
    file.Write(names.List(position));
    file.Write("\r\n");
  }
}

// What completes the old content's last line: a last line without its line break
// would swallow the first new name, and a lone CR only lacks its LF.
std::string_view LineCompletion(ListFile::LastByte last) {
  switch (last) {
    case ListFile::LastByte::CarriageReturn:
      return "\n";
    case ListFile::LastByte::Other:
      return "\r\n";
    case ListFile::LastByte::None:
    case ListFile::LastByte::LineFeed:
      break;
  }
  return {};
}

}  // namespace

void WriteNames(ListFile& file, const ListNames& names) {
  CheckNames(names);
  WriteEach(file, names);
  file.Commit();
}

void WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                   ListFileSystem::Mode mode) {
  CheckNames(names);
  // Destroyed without a commit, the file rolls back: the completion below included.
  const std::unique_ptr<ListFile> file = files.Open(path, mode);
  if (mode == ListFileSystem::Mode::Append) {
    if (const std::string_view completion = LineCompletion(file->OldLastByte());
        !completion.empty()) {
      file->Write(completion);
    }
  }
  WriteEach(*file, names);
  file->Commit();
}

}  // namespace corvane
