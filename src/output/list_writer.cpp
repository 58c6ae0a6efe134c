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

// Written as is, a name with a line break would become two names in the file. The
// list file's own form is checked by the fast test; the other forms by their own.
void CheckNames(const ListNames& names, const ListFormer& former, bool lines) {
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (!lines) {
      former.Check(name);
    } else if (HoldsLineBreak(name)) {
      ThrowLineBreak(name);
    }
  }
}

// `check`: each name is checked as it comes, for a file whose target the names do not
// reach before the commit.
void WriteEach(ListFile& file, const ListNames& names, bool check, ListFormer& former, bool lines) {
  // The count is read afresh before each entry; positions are not limited to 16 bits.
  for (int position = 0; position != names.ListCount(); ++position) {
    const std::string_view name = names.List(position);
    if (check) {
      if (!lines) {
        former.Check(name);
      } else if (HoldsLineBreak(name)) {
        ThrowLineBreak(name);
      }
    }
    former.Write(file, name);
  }
}

// Every form but NUL-separated names refuses line breaks in a name.
bool IsLineForm(ListForm form) {
  return form != ListForm::Nul;
}

}  // namespace

int WriteNames(ListFile& file, const ListNames& names, ListForm form) {
  // Standard output cannot be rolled back: every name is checked before the first
  // is written.
  ListFormer former(form, 0);
  const bool lines = IsLineForm(form);
  CheckNames(names, former, lines);
  WriteEach(file, names, false, former, lines);
  file.Commit();
  return former.nextNumber();
}

int WriteListFile(ListFileSystem& files, const std::string& path, const ListNames& names,
                  ListFileSystem::Mode mode, const ListFormat& format) {
  // An append writes into the target itself, so its names are all checked before it
  // is opened. A replace writes into a file of its own that takes the target's place
  // only on the commit, so its names are checked on the way, in one pass over the
  // list: the target is untouched until every name has passed. A device or pipe
  // cannot be rolled back: there too every name is checked first.
  const bool append = mode == ListFileSystem::Mode::Append;
  const bool lines = IsLineForm(format.form);
  ListFormer former(format.form, 0);
  if (append) CheckNames(names, former, lines);
  // Destroyed without a commit, the file rolls back: the completion below included.
  const std::unique_ptr<ListFile> file = files.Open(path, mode);
  const bool checkFirst = append || !file->RollsBack();
  if (checkFirst && !append) CheckNames(names, former, lines);
  // With nothing to append the old last line stays as it is: the file is not touched.
  if (append && names.ListCount() != 0) {
    // Read while the file is open, so that no other writer numbers in between.
    if (format.form == ListForm::Maps && format.continueFrom) {
      former = ListFormer(format.form, format.continueFrom(path));
    }
    if (const std::string_view completion = former.Completion(file->OldLastByte());
        !completion.empty()) {
      file->Write(completion);
    }
  }
  WriteEach(*file, names, !checkFirst, former, lines);
  file->Commit();
  return former.nextNumber();
}

}  // namespace corvane
