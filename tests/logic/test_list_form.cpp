// SPDX-License-Identifier: MIT
// The forms a list is written in: the bytes each name becomes, how an append ends the
// old content first and numbers on, over the in-memory list files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/failure.h"
#include "model/model_services.h"
#include "output/list_form.h"
#include "output/list_writer.h"

namespace corvane::testing {
namespace {

using namespace std::string_literals;
using Mode = ListFileSystem::Mode;
using model::ModelListFileSystem;

// Lets a plain vector of names serve as the ListNames the writer reads. Indexes are not checked,
// so the writer must stay within ListCount.
class Names : public ListNames {
 public:
  Names(std::vector<std::string> names) : names_(std::move(names)) {}
  int ListCount() const override { return static_cast<int>(names_.size()); }
  std::string_view List(int index) const override {
    return names_[static_cast<std::size_t>(index)];
  }

 private:
  std::vector<std::string> names_;
};

// One row of the table. An empty before means no file exists yet, after is the exact file content,
// and nextNumber is what WriteListFile must return.
struct FormCase {
  const char* name;
  ListForm form;
  Mode mode;
  std::string before;  // "" for no file
  std::vector<std::string> names;
  std::string after;
  int nextNumber;
};

void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

class Forms : public ::testing::TestWithParam<FormCase> {};

TEST_P(Forms, WriteTheBytesOfTheirForm) {
  const FormCase& c = GetParam();
  ModelListFileSystem files;
  if (!c.before.empty()) files.files["list"] = c.before;
  // The numbering is read from the file as it stands when the writer holds it.
  const ListFormat format{c.form, [&](const std::string& path) {
                            MapNumbering numbering;
                            numbering.Feed(files.files[path]);
                            return numbering.next();
                          }};
  // Forms other than Maps return 0 here. Maps returns the number after the last one written, or 0
  // when nothing was written.
  EXPECT_EQ(WriteListFile(files, "list", Names(c.names), c.mode, format), c.nextNumber);
  EXPECT_EQ(files.files["list"], c.after);
}

// The brackets in a name must reach the file unescaped.
const std::vector<std::string> kTwo = {"DM-Deck16][.unr", "CTF-Face.unr"};

// ServerPackages cuts only the last extension ("a.b.c" gives "a.b", and noext stays), and
// BOTPACK.int gives no line. MapsContinue finds 3 as the highest key, writes 4 and 5, and returns
// 6. In MapsContinueTheLastSection, [B] holds no key, so numbering restarts at 0. NulAfterText
// adds a NUL after "x\n" because the text was not ended by one.
INSTANTIATE_TEST_SUITE_P(
    Table, Forms,
    ::testing::Values(
        FormCase{"CrLf", ListForm::CrLf, Mode::Output, "", kTwo,
                 "DM-Deck16][.unr\r\nCTF-Face.unr\r\n", 0},
        FormCase{"Lf", ListForm::Lf, Mode::Output, "", kTwo, "DM-Deck16][.unr\nCTF-Face.unr\n", 0},
        FormCase{"Nul", ListForm::Nul, Mode::Output, "", {"a\nb", "c\rd"}, "a\nb\0c\rd\0"s, 0},
        FormCase{"Maps", ListForm::Maps, Mode::Output, "old", kTwo,
                 "Maps[0]=DM-Deck16][.unr\r\nMaps[1]=CTF-Face.unr\r\n", 2},
        FormCase{"Packages",
                 ListForm::ServerPackages,
                 Mode::Output,
                 "",
                 {"Botpack.u", "BOTPACK.int", "Egypt.utx", "noext", "a.b.c"},
                 "ServerPackages=Botpack\r\nServerPackages=Egypt\r\nServerPackages=noext\r\n"
                 "ServerPackages=a.b\r\n",
                 0},
        // Appends: each form ends an unended last entry with its own separator first.
        FormCase{"LfAfterUnended", ListForm::Lf, Mode::Append, "x", {"a"}, "x\na\n", 0},
        FormCase{"LfAfterLf", ListForm::Lf, Mode::Append, "x\n", {"a"}, "x\na\n", 0},
        FormCase{"NulAfterNul", ListForm::Nul, Mode::Append, "x\0"s, {"a"}, "x\0a\0"s, 0},
        FormCase{"NulAfterText", ListForm::Nul, Mode::Append, "x\n", {"a"}, "x\n\0a\0"s, 0},
        FormCase{"CrLfAfterNul", ListForm::CrLf, Mode::Append, "x\0"s, {"a"}, "x\0\r\na\r\n"s, 0},
        FormCase{"MapsContinue",
                 ListForm::Maps,
                 Mode::Append,
                 "Maps[0]=a\r\nMaps[3]=b\r\n",
                 {"c", "d"},
                 "Maps[0]=a\r\nMaps[3]=b\r\nMaps[4]=c\r\nMaps[5]=d\r\n",
                 6},
        FormCase{"MapsContinueTheLastSection",
                 ListForm::Maps,
                 Mode::Append,
                 "[A]\r\nMaps[9]=a\r\n[B]\r\n",
                 {"c"},
                 "[A]\r\nMaps[9]=a\r\n[B]\r\nMaps[0]=c\r\n",
                 1},
        FormCase{"MapsAfterUnended",
                 ListForm::Maps,
                 Mode::Append,
                 "Maps[1]=a",
                 {"c"},
                 "Maps[1]=a\r\nMaps[2]=c\r\n",
                 3},
        FormCase{
            "MapsAppendNothing", ListForm::Maps, Mode::Append, "Maps[1]=a", {}, "Maps[1]=a", 0},
        FormCase{"PackagesAppend",
                 ListForm::ServerPackages,
                 Mode::Append,
                 "[Engine]\r\n",
                 {"Botpack.u"},
                 "[Engine]\r\nServerPackages=Botpack\r\n",
                 0}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// What may stand in an entry: line forms refuse line breaks, the NUL form only NUL.
TEST(Forms, RefuseOnlyWhatWouldSplitAnEntry) {
  // Each line form refuses a lone CR or LF, but blanks, "=" and brackets pass.
  for (const ListForm form :
       {ListForm::CrLf, ListForm::Lf, ListForm::Maps, ListForm::ServerPackages}) {
    const ListFormer former(form, 0);
    EXPECT_THROW(former.Check("a\nb"), Failure);
    EXPECT_THROW(former.Check("a\rb"), Failure);
    EXPECT_NO_THROW(former.Check("a b=c[1]"));
  }
  const ListFormer nul(ListForm::Nul, 0);
  // The "s" literals keep the NUL inside the string. The NUL form accepts CR LF in a name but
  // refuses an embedded NUL.
  EXPECT_NO_THROW(nul.Check("a\r\nb"));
  EXPECT_THROW(nul.Check("a\0b"s), Failure);
  // A refused name leaves the file as it was.
  ModelListFileSystem files;
  files.files["list"] = "Maps[0]=a\r\n";
  // The bad name comes second, yet the file keeps its old bytes, so the valid "b" is not written
  // either.
  EXPECT_THROW(WriteListFile(files, "list", Names({"b", "c\nd"}), Mode::Append,
                             ListFormat{ListForm::Maps, nullptr}),
               Failure);
  EXPECT_EQ(files.files["list"], "Maps[0]=a\r\n");
}

// The numbering the game's ini gives: the highest key of the last section, whatever
// the pieces the file is read in.
TEST(MapNumbering, NumbersOnFromTheLastSection) {
  struct Row {
    std::string text;
    int next;
  };
  // The next number is the highest Maps key of the last section plus one, matched regardless of
  // case, with blanks allowed before the key and before "=". Any section header, even an indented
  // one, starts over at 0. A key without "=", a key that is not a number, a negative or empty key,
  // and a prefixed name do not count, but "Maps[2]=" with no value gives 3.
  for (const Row& row : std::vector<Row>{
           {"", 0},
           {"old\r\n", 0},
           {"Maps[0]=a\r\n", 1},
           {"Maps[0]=a\r\nMaps[7]=b\r\nMaps[2]=c", 8},
           {"maps[4]=a\n  MAPS[5] =b\n\tMaps[1]=c\n", 6},
           {"[A]\nMaps[9]=a\n[B]\nMaps[1]=b\n", 2},
           {"[A]\nMaps[9]=a\n  [B]\n", 0},
           {"Maps[3]\nMaps[x]=a\nMaps[-1]=a\nMaps[]=a\nXMaps[8]=a\nMaps[2]=\n", 3},
           {"Maps[0]=" + std::string(100000, 'a') + "\nMaps[4]=b", 5},
       }) {
    // Feeding 1, 3 or 7 bytes at a time splits keys across calls, and the result must not change.
    // The std::max keeps the step above zero for the empty text.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, row.text.size()}) {
      SCOPED_TRACE(row.text.substr(0, 40) + " in pieces of " + std::to_string(piece));
      MapNumbering numbering;
      for (std::size_t at = 0; at < row.text.size(); at += std::max<std::size_t>(piece, 1)) {
        numbering.Feed(std::string_view(row.text).substr(at, piece));
      }
      EXPECT_EQ(numbering.next(), row.next);
    }
  }
}

}  // namespace
}  // namespace corvane::testing
