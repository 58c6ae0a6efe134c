// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "controls/list_file.h"

namespace corvane {

// What each name of a list becomes in the file. The list file's own form is the
// default; the others are what the list's other readers take as they stand. The
// windows always write the list file's own form.
enum class ListForm {
  CrLf,            // name CR LF: the list file
  Lf,              // name LF: one name a line for shell pipelines (while read)
  Nul,             // name NUL: any name, line breaks included (xargs -0)
  Maps,            // Maps[N]=name CR LF: a map rotation in the game's ini
  ServerPackages,  // ServerPackages=name CR LF, the name without its extension
};

// The number of entries of a map list that the game reads; later ones are ignored.
inline constexpr int kGameMapListSize = 32;

// How the writer forms a list. For the numbered form, the number of the first entry:
// an append asks `continueFrom` once the file is open and its other writers held
// off, so that two appends never take the same numbers.
struct ListFormat {
  ListForm form = ListForm::CrLf;
  // Given the target's path, the number after the highest Maps[N] of the file's
  // last section (0 for none); throws Failure when the file cannot be read. Unset:
  // the numbering starts at 0.
  std::function<int(const std::string& path)> continueFrom;
};

// The form of one list being written: the bytes each name becomes, in order.
class ListFormer {
 public:
  ListFormer(ListForm form, int firstNumber);

  // Throws Failure when the name cannot stand as one entry of this form: a line
  // break in a line form, a NUL byte in the NUL form.
  void Check(std::string_view name) const;
  // Writes the name as its entry. A ServerPackages line is written once per
  // package (names compared as the game compares them, ASCII case ignored).
  void Write(ListFile& file, std::string_view name);
  // What completes the old content's last entry before an append, so that the
  // first new name never joins it.
  std::string_view Completion(ListFile::LastByte last) const;
  // The number the next map would take.
  int nextNumber() const { return number_; }

 private:
  ListForm form_;
  int number_;
  std::unordered_set<std::string> packages_;
};

// The next map number after the text of a map list: one more than the highest
// Maps[N]= key of its last section (keys and section headers as the game's ini
// reads them, case ignored, blanks before a key allowed); 0 when it has none. Fed
// in pieces of any size.
class MapNumbering {
 public:
  void Feed(std::string_view text);
  int next() const;

 private:
  void Line(std::string_view line);

  std::string partial_;
  std::optional<long long> highest_;
};

// The name of a package: the file name without its extension.
std::string_view PackageName(std::string_view fileName);

}  // namespace corvane
