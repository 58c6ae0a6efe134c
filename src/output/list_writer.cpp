// SPDX-License-Identifier: MIT
#include "output/list_writer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "controls/failure.h"

namespace corvane {

namespace {

// Eight bytes at a time: this pass runs over every name before the first is
// written, and find_first_of would call memchr once per character.
bool HoldsLineBreak(std::string_view name) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // Non-zero exactly when some byte of word equals byte.
  auto holds = [](std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
  };
  auto wordHolds = [&](const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return (holds(word, '\r') | holds(word, '\n')) != 0;
  };
  const std::size_t size = name.size();
  if (size < 8) {
    for (const char c : name) {
      if (c == '\r' || c == '\n') return true;
    }
    return false;
  }
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    if (wordHolds(name.data() + at)) return true;
  }
  return wordHolds(name.data() + size - 8);  // the rest, overlapping
}

[[noreturn]] void ThrowLineBreak(std::string_view name) {
  throw Failure("the name \"" + EscapedName(name) + "\" holds a line break");
}

// Written as is, a name with a line break would become two names in the file.
void CheckNames(const ListNames& names) {
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (HoldsLineBreak(name)) ThrowLineBreak(name);
  }
}

// `check`: each name is checked as it comes, for a file whose target the names do not
// reach before the commit.
void WriteEach(ListFile& file, const ListNames& names, bool check) {
  // The count is read afresh before each entry; positions are not limited to 16 bits.
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (check && HoldsLineBreak(name)) ThrowLineBreak(name);
    file.WriteLine(name);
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
  // Standard output cannot be rolled back: every name is checked before the first
  // is written.
  CheckNames(names);
  WriteEach(file, names, false);
  file.Commit();
}

void WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                   ListFileSystem::Mode mode) {
  // An append writes into the target itself, so its names are all checked before it
  // is opened. A replace writes into a file of its own that takes the target's place
  // only on the commit, so its names are checked on the way, in one pass over the
  // list: the target is untouched until every name has passed. A device or pipe
  // cannot be rolled back: there too every name is checked first.
  const bool append = mode == ListFileSystem::Mode::Append;
  if (append) CheckNames(names);
  // Destroyed without a commit, the file rolls back: the completion below included.
  const std::unique_ptr<ListFile> file = files.Open(path, mode);
  const bool checkFirst = append || !file->RollsBack();
  if (checkFirst && !append) CheckNames(names);
  // With nothing to append the old last line stays as it is: the file is not touched.
  if (append && names.ListCount() != 0) {
    if (const std::string_view completion = LineCompletion(file->OldLastByte());
        !completion.empty()) {
      file->Write(completion);
    }
  }
  WriteEach(*file, names, !checkFirst);
  file->Commit();
}

}  // namespace corvane
