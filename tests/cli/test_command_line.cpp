// SPDX-License-Identifier: MIT
// The command line as scripts meet it: the real executable started as a child
// process, with no display, over real temporary folders and a Wine prefix made here.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvane_version.h"
#include "platform/game_homes.h"
#include "platform/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using corvane::testing::GameHome;
using corvane::testing::GameHomeKind;
using corvane::testing::MakeGameHome;
using corvane::testing::TempFolder;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
  int exit = -1;
  std::string out;
  std::string err;
};

// The environment's changes for a run: a value sets a variable, nullopt removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

// Runs argv with no display and the environment changed, standing in a folder.
Outcome Spawn(const std::vector<std::string>& argv, const Environment& changes,
              const std::string& folder, const std::string& scratch) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
        changes.contains(name)) {
      continue;
    }
    env.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  const std::string outPath = scratch + "/stdout";
  const std::string errPath = scratch + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The working folder decides the drive shown at start; spawn has no chdir before
  // glibc 2.29's extension, so change here and back.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (spawned != 0) {
    outcome.err = std::strerror(spawned);
    return outcome;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = Read(outPath);
  outcome.err = Read(errPath);
  return outcome;
}

// Runs the program with the given Wine prefix, and a home without the game.
// `shell`, when given, is run by the shell first, as a script would before the
// program takes over the process ("ulimit -f 100;", "printf head;").
Outcome RunProgram(const std::vector<std::string>& args, const std::string& prefix,
                   const std::string& folder, const std::string& scratch,
                   const std::string& shell = {},
                   const std::string& executable = CORVANE_EXECUTABLE) {
  std::vector<std::string> argv = {executable};
  if (!shell.empty()) argv = {"/bin/sh", "-c", shell + " exec \"$@\"", "sh", executable};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(argv, {{"WINEPREFIX", prefix}, {"HOME", scratch}, {"XDG_DATA_HOME", std::nullopt}},
               folder, scratch);
}

// A system.reg naming the game's folder in the 32-bit view, and the word for c:.
std::string SystemReg(const std::string& driveC) {
  return "WINE REGISTRY Version 2\r\n"
         ";; All keys relative to \\\\Machine\r\n\r\n#arch=win64\r\n\r\n"
         "[Software\\\\Wine\\\\Drives] 1733000000\r\n\"c:\"=\"" +
         driveC +
         "\"\r\n\r\n"
         "[Software\\\\Wow6432Node\\\\Unreal Technology\\\\Installed "
         "Apps\\\\UnrealTournament] 1733000000\r\n"
         "\"Folder\"=\"C:\\\\UnrealTournament\"\r\n";
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // {t} stands for the case's temporary folder
  int exit;
  std::string out;                 // standard output, exactly; "*" for any
  std::string errHas;              // a piece standard error must hold ("" for empty)
  std::string target;              // {t}/out.txt afterwards, exactly
  std::string driveC = "hd";       // the prefix's word for c:
  std::string before = "old\r\n";  // {t}/out.txt before
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const std::string kMaps = "Alpha.UNR\r\nmap2.unr\r\nmap10.unr\r\n";
const std::string kVersionText = "corvane " CORVANE_VERSION "\n";
const std::string kMapLines = "Maps[0]=Alpha.UNR\r\nMaps[1]=map2.unr\r\nMaps[2]=map10.unr\r\n";
// A map list of the game's ini: its last section holds Maps[0] to Maps[1].
const std::string kIni =
    "[Botpack.CTFMapList]\r\nMaps[0]=CTF-Face.unr\r\nMaps[5]=CTF-Niven.unr\r\n"
    "[Botpack.TDMmaplist]\r\nmaps[1]=DM-Deck16][.unr\r\n  Maps[0] =DM-Morpheus.unr\r\n";
const std::string kAll = "Alpha.UNR\r\nmap2.unr\r\nmap10.unr\r\nnotes.txt\r\n";

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, ExitCodeOutputAndTarget) {
  const Case& c = GetParam();
  TempFolder t;
  // Folders as the file lists would show them: hidden files, folders and other
  // patterns left out, natural order, case ignored in matching.
  for (const char* name : {"map10.unr", "map2.unr", "Alpha.UNR", "notes.txt", ".hidden.unr"}) {
    Write(t / (std::string("d1/") + name), "");
  }
  fs::create_directories(t / "d1/sub.unr");
  for (const char* name : {"zeta.unr", "map2.unr", "ALPHA.unr"})
    Write(t / (std::string("d2/") + name), "");
  Write(t / "bad/good.unr", "");
  Write(t / "bad/line\nbreak.unr", "");
  // A Wine prefix: c: is drive_c, the registry names C:\UnrealTournament.
  const std::string prefix = t / "prefix";
  Write(prefix + "/drive_c/UnrealTournament/game.unr", "");
  Write(prefix + "/drive_c/UnrealTournament/System/UnrealTournament.ini", "");
  Write(prefix + "/drive_c/UnrealTournament/Maps/CTF-Face.unr", "");
  Write(prefix + "/drive_c/root.unr", "");
  fs::create_directories(prefix + "/dosdevices");
  fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
  Write(prefix + "/system.reg", SystemReg(c.driveC));
  fs::create_directories(t / "scratch");

  const auto expand = [&](std::string text) {
    for (std::size_t at; (at = text.find("{t}")) != std::string::npos;) {
      text.replace(at, 3, t.path());
    }
    return text;
  };
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(expand(arg));
  // The program with its windows, and the command line alone: the same answers.
  for (const std::string executable : {CORVANE_EXECUTABLE, CORVANE_CLI_EXECUTABLE}) {
    SCOPED_TRACE(executable);
    fs::remove(t / "out.txt");
    if (!c.before.empty()) Write(t / "out.txt", c.before);
    const Outcome got =
        RunProgram(args, prefix, prefix + "/drive_c", t / "scratch", {}, executable);

    EXPECT_EQ(got.exit, c.exit) << got.err;
    if (c.out != "*") {
      const bool alone = executable == CORVANE_CLI_EXECUTABLE;
      EXPECT_EQ(got.out,
                alone && c.out == kVersionText ? "corvane-cli " CORVANE_VERSION "\n" : c.out);
    }
    if (c.errHas.empty()) {
      EXPECT_EQ(got.err, "");
    } else {
      EXPECT_NE(got.err.find(expand(c.errHas)), std::string::npos) << got.err;
    }
    if (c.exit == 1) {
      EXPECT_EQ(got.err.rfind("corvane: ", 0), 0u) << got.err;
    }
    if (c.exit == 2) {
      EXPECT_NE(got.err.find("usage: corvane"), std::string::npos) << got.err;
    }
    EXPECT_EQ(Read(t / "out.txt"), c.target);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{"Version", {"--version"}, 0, kVersionText, "", "old\r\n"},
        Case{"Help", {"--help"}, 0, "*", "", "old\r\n"},
        Case{"ExtensionToStandardOutput",
             {"list", "--ext", "unr", "{t}/d1"},
             0,
             kMaps,
             "",
             "old\r\n"},
        Case{"EveryFileWithoutExtension", {"list", "{t}/d1"}, 0, kAll, "", "old\r\n"},
        // Several extensions, as a shell user writes them: ";" or the option again,
        // with or without a leading "." or "*.".
        Case{"ExtensionsSeparatedBySemicolons",
             {"list", "--ext=unr;txt", "{t}/d1"},
             0,
             kAll,
             "",
             "old\r\n"},
        Case{"ExtensionRepeatedWithDots",
             {"list", "--ext", ".unr", "--ext", "*.txt", "{t}/d1"},
             0,
             kAll,
             "",
             "old\r\n"},
        Case{"ExtensionIsNoFileName",
             {"list", "--ext", "unr;notes.txt", "{t}/d1"},
             0,
             kMaps,
             "",
             "old\r\n"},
        Case{"ExtensionOfNothing", {"list", "--ext", ";.", "{t}/d1"}, 2, "", "--ext", "old\r\n"},
        Case{"SeveralFoldersEachNameOnce",
             {"list", "--ext", "unr", "{t}/d1", "{t}/d2"},
             0,
             kMaps + "ALPHA.unr\r\nzeta.unr\r\n",
             "",
             "old\r\n"},
        Case{"OutputReplaces",
             {"list", "--ext", "unr", "--output", "{t}/out.txt", "{t}/d1"},
             0,
             "",
             "",
             kMaps},
        Case{"OutputCreates",
             {"list", "--ext", "unr", "--output", "{t}/out.txt", "{t}/d1"},
             0,
             "",
             "",
             kMaps,
             "hd",
             ""},
        Case{"AppendEndsTheLastLineFirst",
             {"list", "--ext", "unr", "--append", "--output", "{t}/out.txt", "{t}/d1"},
             0,
             "",
             "",
             "old\r\n" + kMaps,
             "hd",
             "old"},
        Case{"AppendAfterTheLastLine",
             {"list", "--append", "--output", "{t}/out.txt", "--ext", "unr", "{t}/d1"},
             0,
             "",
             "",
             "old\r\n" + kMaps},
        Case{"MissingFolder",
             {"list", "--output", "{t}/out.txt", "{t}/nowhere"},
             1,
             "",
             "No such file or directory",
             "old\r\n"},
        Case{"MissingTargetFolder",
             {"list", "--output", "{t}/nowhere/out.txt", "{t}/d1"},
             1,
             "",
             "No such file or directory",
             "old\r\n"},
        Case{
            "FolderAsTarget", {"list", "--output", "{t}/d1", "{t}/d2"}, 1, "", "{t}/d1", "old\r\n"},
        Case{"NameWithLineBreakLeavesTheTarget",
             {"list", "--output", "{t}/out.txt", "{t}/bad"},
             1,
             "",
             "line break",
             "old\r\n"},
        Case{"NameWithLineBreakOnStandardOutput",
             {"list", "{t}/bad"},
             1,
             "*",
             "line break",
             "old\r\n"},
        // No folder: where the windows open, the registry folder on a fixed disk...
        Case{"NoFolderIsTheGameFolder", {"list", "--ext", "unr"}, 0, "game.unr\r\n", "", "old\r\n"},
        // ...and C:\ when the drive shown is not one.
        Case{"NoFolderOnACdIsTheRoot",
             {"list", "--ext", "unr"},
             0,
             "root.unr\r\n",
             "",
             "old\r\n",
             "cdrom"},
        // --game: the game's folder itself, or folders inside it.
        Case{"GameFolderItself",
             {"list", "--game", "--ext", "unr"},
             0,
             "game.unr\r\n",
             "",
             "old\r\n"},
        Case{"GameMaps",
             {"list", "--game", "--output", "{t}/out.txt", "Maps"},
             0,
             "",
             "",
             "CTF-Face.unr\r\n"},
        // Unlike the start folder, --game asks nothing of the drive shown.
        Case{
            "GameOnACd", {"list", "--game", "Maps"}, 0, "CTF-Face.unr\r\n", "", "old\r\n", "cdrom"},
        Case{"GameWithARootedFolder", {"list", "--game", "/tmp"}, 2, "", "/tmp", "old\r\n"},
        Case{"GameWithADrivePath", {"list", "--game", "C:\\Maps"}, 2, "", "C:\\Maps", "old\r\n"},
        Case{"DrivePath",
             {"list", "C:\\UnrealTournament\\Maps"},
             0,
             "CTF-Face.unr\r\n",
             "",
             "old\r\n"},
        Case{"UnmappedDrive", {"list", "Q:\\Maps"}, 1, "", "Q:\\Maps", "old\r\n"},
        // The forms other readers take.
        Case{"FormatCrLfIsTheDefault",
             {"list", "--format", "crlf", "--ext", "unr", "{t}/d1"},
             0,
             kMaps,
             "",
             "old\r\n"},
        Case{"FormatLf",
             {"list", "--format=lf", "--ext", "unr", "{t}/d1"},
             0,
             "Alpha.UNR\nmap2.unr\nmap10.unr\n",
             "",
             "old\r\n"},
        Case{"FormatNul",
             {"list", "--format", "nul", "--ext", "unr", "{t}/d1"},
             0,
             "Alpha.UNR\0map2.unr\0map10.unr\0"s,
             "",
             "old\r\n"},
        // Only NUL separates: a name with a line break is one name.
        Case{"FormatNulTakesLineBreaks",
             {"list", "--format", "nul", "{t}/bad"},
             0,
             "good.unr\0line\nbreak.unr\0"s,
             "",
             "old\r\n"},
        Case{"FormatLfRefusesLineBreaks",
             {"list", "--format", "lf", "--output", "{t}/out.txt", "{t}/bad"},
             1,
             "",
             "line break",
             "old\r\n"},
        Case{"FormatMaps",
             {"list", "--format", "maps", "--ext", "unr", "{t}/d1"},
             0,
             kMapLines,
             "",
             "old\r\n"},
        Case{"FormatMapsRefusesLineBreaks",
             {"list", "--format", "maps", "{t}/bad"},
             1,
             "",
             "line break",
             "old\r\n"},
        // Without extension, each package once: Alpha.UNR and ALPHA.unr are one package.
        Case{"FormatPackages",
             {"list", "--format", "packages", "{t}/d1", "{t}/d2"},
             0,
             "ServerPackages=Alpha\r\nServerPackages=map2\r\nServerPackages=map10\r\n"
             "ServerPackages=notes\r\nServerPackages=zeta\r\n",
             "",
             "old\r\n"},
        Case{"FormatMapsReplaces",
             {"list", "--format", "maps", "--ext", "unr", "--output", "{t}/out.txt", "{t}/d1"},
             0,
             "",
             "",
             kMapLines,
             "hd",
             kIni},
        // --append numbers on from the highest map of the file's last section.
        Case{"FormatMapsAppendContinuesTheNumbering",
             {"list", "--format", "maps", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             kIni + "Maps[2]=Alpha.UNR\r\nMaps[3]=map2.unr\r\nMaps[4]=map10.unr\r\n",
             "hd",
             kIni},
        Case{"FormatMapsAppendEndsTheLastLine",
             {"list", "--format", "maps", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             "Maps[9]=x.unr\r\nMaps[10]=Alpha.UNR\r\nMaps[11]=map2.unr\r\nMaps[12]=map10.unr\r\n",
             "hd",
             "Maps[9]=x.unr"},
        Case{"FormatMapsAppendToANewFile",
             {"list", "--format", "maps", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             kMapLines,
             "hd",
             ""},
        Case{"FormatMapsAppendAfterOtherText",
             {"list", "--format", "maps", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             "old\r\n" + kMapLines},
        Case{"FormatLfAppendEndsTheLastLine",
             {"list", "--format", "lf", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             "old\nAlpha.UNR\nmap2.unr\nmap10.unr\n",
             "hd",
             "old"},
        Case{"FormatNulAppendAfterANul",
             {"list", "--format", "nul", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             "old\0Alpha.UNR\0map2.unr\0map10.unr\0"s,
             "hd",
             "old\0"s},
        Case{"FormatNulAppendEndsTheLastName",
             {"list", "--format", "nul", "--ext", "unr", "--append", "--output", "{t}/out.txt",
              "{t}/d1"},
             0,
             "",
             "",
             "old\0Alpha.UNR\0map2.unr\0map10.unr\0"s,
             "hd",
             "old"},
        Case{"FormatUnknown", {"list", "--format", "ini", "{t}/d1"}, 2, "", "--format", "old\r\n"},
        Case{"UnknownOption", {"list", "--bogus", "{t}/d1"}, 2, "", "--bogus", "old\r\n"},
        Case{"MissingValue", {"list", "{t}/d1", "--output"}, 2, "", "--output", "old\r\n"},
        Case{"AppendWithoutOutput", {"list", "--append", "{t}/d1"}, 2, "", "--append", "old\r\n"},
        Case{"UnknownCommand", {"lsit"}, 2, "", "lsit", "old\r\n"},
        Case{"UnknownTopOption", {"--verbose"}, 2, "", "--verbose", "old\r\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A script's limit on file sizes: the write fails with a message, the program is not
// killed by the signal, and the file is left as it was with nothing beside it.
TEST(CommandLineLimits, AFileSizeLimitIsAFailedWrite) {
  TempFolder t;
  for (int i = 0; i < 3000; ++i) {
    Write(t / ("maps/a-rather-long-map-name-number-" + std::to_string(i) + ".unr"), "");
  }
  fs::create_directories(t / "scratch");
  fs::create_directories(t / "out");
  for (const char* mode : {"--append", ""}) {
    SCOPED_TRACE(*mode ? mode : "replace");
    Write(t / "out/list.txt", "old");
    std::vector<std::string> args = {"list", "--output", t / "out/list.txt", t / "maps"};
    if (*mode) args.insert(args.begin() + 1, mode);
    // 100 blocks of 512 bytes: the list of about 120 KB does not fit.
    const Outcome got = RunProgram(args, t / "prefix", t.path(), t / "scratch", "ulimit -f 100;");
    EXPECT_EQ(got.exit, 1) << got.err;
    EXPECT_NE(got.err.find("File too large"), std::string::npos) << got.err;
    const std::string now = Read(t / "out/list.txt");
    EXPECT_TRUE(now == "old") << now.size() << " bytes";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(t / "out")) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"list.txt"});
  }
}

// Nothing to append: the file stays byte for byte, its last line unended.
TEST(CommandLineLimits, AppendingNothingLeavesTheFile) {
  TempFolder t;
  Write(t / "maps/notes.txt", "");
  Write(t / "out.txt", "KEEP");
  fs::create_directories(t / "scratch");
  const Outcome got =
      RunProgram({"list", "--append", "--output", t / "out.txt", "--ext", "unr", t / "maps"},
                 t / "prefix", t.path(), t / "scratch");
  EXPECT_EQ(got.exit, 0) << got.err;
  EXPECT_EQ(Read(t / "out.txt"), "KEEP");
}

// The game's map lists read 32 entries: more are written, and the user is told, also
// when an append carries the numbering past them. Exactly 32 says nothing.
TEST(MapList, PastThirtyTwoEveryMapIsWrittenWithAWarning) {
  struct Run {
    const char* name;
    int maps;
    std::string before;  // the file appended to; none: standard output
    int firstNumber;
    bool warns;
  };
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "Maps[" + std::to_string(i) + "]=old.unr\r\n";
  for (const Run& run :
       {Run{"32 to standard output", 32, "", 0, false},
        Run{"33 to standard output", 33, "", 0, true}, Run{"2 after 30", 2, thirty, 30, false},
        Run{"3 after 30", 3, thirty, 30, true}}) {
    SCOPED_TRACE(run.name);
    TempFolder t;
    std::string expected;
    for (int i = 0; i < run.maps; ++i) {
      // Names that sort as numbered: m00.unr, m01.unr, ...
      const std::string name = std::string("m") + (i < 10 ? "0" : "") + std::to_string(i) + ".unr";
      Write(t / ("maps/" + name), "");
      expected += "Maps[" + std::to_string(run.firstNumber + i) + "]=" + name + "\r\n";
    }
    fs::create_directories(t / "scratch");
    std::vector<std::string> args = {"list", "--format", "maps", t / "maps"};
    if (!run.before.empty()) {
      Write(t / "maps.ini", run.before);
      args.insert(args.begin() + 1, {"--append", "--output", t / "maps.ini"});
    }
    const Outcome got = RunProgram(args, t / "prefix", t.path(), t / "scratch");
    EXPECT_EQ(got.exit, 0) << got.err;
    EXPECT_EQ(run.before.empty() ? got.out : Read(t / "maps.ini"), run.before + expected);
    if (run.warns) {
      const int last = run.firstNumber + run.maps - 1;
      EXPECT_EQ(got.err, "corvane: warning: the map list runs to Maps[" + std::to_string(last) +
                             "]; the game reads only the first 32, Maps[0] to Maps[31]\n");
    } else {
      EXPECT_EQ(got.err, "");
    }
  }
}

// The command line alone has no windows: no arguments, or the toolkit's own, are a
// command line it cannot read.
TEST(CommandLineAlone, WithoutArgumentsShowsItsUsage) {
  TempFolder t;
  fs::create_directories(t / "scratch");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-platform", "offscreen"}}) {
    const Outcome got =
        RunProgram(args, t / "prefix", t.path(), t / "scratch", {}, CORVANE_CLI_EXECUTABLE);
    EXPECT_EQ(got.exit, 2);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find("usage: corvane-cli [--help | --version]"), std::string::npos)
        << got.err;
  }
  const Outcome help =
      RunProgram({"--help"}, t / "prefix", t.path(), t / "scratch", {}, CORVANE_CLI_EXECUTABLE);
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("corvane-cli is the command line of corvane without its windows"),
            std::string::npos)
      << help.out;
}

// --output /dev/stdout writes where standard output stands, as cat would: after what
// the script wrote before into the same file, not over it.
TEST(CommandLineLimits, OutputToStandardOutputWritesWhereItStands) {
  TempFolder t;
  Write(t / "maps/a.unr", "");
  fs::create_directories(t / "scratch");
  for (const char* path :
       {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "//dev/stdout", "/dev/./stdout"}) {
    SCOPED_TRACE(path);
    const Outcome got = RunProgram({"list", "--output", path, t / "maps"}, t / "prefix", t.path(),
                                   t / "scratch", "printf 'head\\r\\n';");
    EXPECT_EQ(got.exit, 0) << got.err;
    EXPECT_EQ(got.out, "head\r\na.unr\r\n");
  }
}

// Another program holds the list's lock and gets nowhere: the command gives up after
// its wait, says so naming the file, exits 1, and leaves the file as it was.
TEST(CommandLineLimits, AListThatAnotherProgramHoldsFailsAfterTheWait) {
  TempFolder t;
  Write(t / "maps/a.unr", "");
  Write(t / "out.txt", "old\r\n");
  fs::create_directories(t / "scratch");
  const int held = open((t / "out.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  for (const char* mode : {"--append", ""}) {
    SCOPED_TRACE(*mode ? mode : "replace");
    std::vector<std::string> args = {"list", "--output", t / "out.txt", t / "maps"};
    if (*mode) args.insert(args.begin() + 1, mode);
    const Outcome got = RunProgram(args, t / "prefix", t.path(), t / "scratch");
    EXPECT_EQ(got.exit, 1);
    EXPECT_NE(got.err.find("another program is writing \"" + (t / "out.txt") + "\""),
              std::string::npos)
        << got.err;
    EXPECT_EQ(Read(t / "out.txt"), "old\r\n");
  }
  close(held);
}

// A name that holds terminal escapes reaches standard error escaped, never raw.
TEST(CommandLineLimits, NamesInMessagesReachNoTerminalRaw) {
  TempFolder t;
  fs::create_directories(t / "scratch");
  const std::string hostile = t / "gone\x1b]0;owned\x07\x1b[2J";
  const Outcome got = RunProgram({"list", hostile}, t / "prefix", t.path(), t / "scratch");
  EXPECT_EQ(got.exit, 1);
  EXPECT_EQ(got.err.find('\x1b'), std::string::npos) << "a raw ESC on standard error";
  EXPECT_NE(got.err.find("gone\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << got.err;
}

// The environment of a player: a home, no WINEPREFIX, the XDG defaults.
Environment HomeOf(const std::string& home) {
  return {{"HOME", home},
          {"WINEPREFIX", std::nullopt},
          {"XDG_DATA_HOME", std::nullopt},
          {"XDG_CONFIG_HOME", std::nullopt}};
}

Outcome RunAt(const std::vector<std::string>& args, const std::string& home,
              const std::string& scratch) {
  std::vector<std::string> argv = {CORVANE_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(argv, HomeOf(home), home, scratch);
}

const std::string kGameMaps = "CTF-Face.unr\r\nDM-Deck16][.unr\r\n";

class FixtureHome : public ::testing::TestWithParam<GameHomeKind> {};

// Each kind of install in a home of its own, as `corvane list --game` finds it, and
// as `corvane list --installs` names it.
TEST_P(FixtureHome, TheGameIsFoundForGame) {
  TempFolder t;
  const GameHome home = MakeGameHome(GetParam(), t.path());
  fs::create_directories(t / "scratch");
  const Outcome maps = RunAt({"list", "--game", "--ext", "unr", "Maps"}, home.home, t / "scratch");
  EXPECT_EQ(maps.exit, 0) << maps.err;
  EXPECT_EQ(maps.out, kGameMaps);
  EXPECT_EQ(maps.err, "");
  const Outcome root = RunAt({"list", "--game"}, home.home, t / "scratch");
  EXPECT_EQ(root.exit, 0) << root.err;
  EXPECT_EQ(root.out, "");  // the game's folder holds folders only
  const Outcome installs = RunAt({"list", "--installs"}, home.home, t / "scratch");
  EXPECT_EQ(installs.exit, 0) << installs.err;
  EXPECT_EQ(installs.out, home.kind + "\t" + home.game + "\t" + home.prefix.value_or("-") + "\t" +
                              home.source + "\n");
  EXPECT_EQ(installs.err, "");
}

// The system folders (/usr/local/games/ut, /opt/ut) need root to plant; the
// platform tests cover them through stand-ins.
INSTANTIATE_TEST_SUITE_P(Kinds, FixtureHome, ::testing::ValuesIn([] {
                           auto kinds = corvane::testing::HomeKinds();
                           kinds.pop_back();  // Nothing: below
                           return kinds;
                         }()),
                         [](const ::testing::TestParamInfo<GameHomeKind>& info) {
                           return std::string(corvane::testing::NameOf(info.param));
                         });

// Several installs at once: each on a line, the one the windows open at first; a
// broken record is named and hides none of them.
TEST(Installs, EveryInstallOneALineTheChosenFirst) {
  TempFolder t;
  const GameHome steam = MakeGameHome(GameHomeKind::SteamSnap, t.path());
  const GameHome patch = MakeGameHome(GameHomeKind::CommunityPatch, t.path());
  const GameHome wine = MakeGameHome(GameHomeKind::PlainWine, t.path());
  Write(steam.home + "/.config/heroic/gog_store/installed.json", "{\"installed\": [");
  fs::create_directories(t / "scratch");
  const Outcome got = RunAt({"list", "--installs"}, steam.home, t / "scratch");
  EXPECT_EQ(got.exit, 0) << got.err;
  EXPECT_EQ(got.out, "steam\t" + steam.game + "\t" + *steam.prefix + "\t" + steam.source +
                         "\nwine\t" + wine.game + "\t" + *wine.prefix + "\t" + wine.source +
                         "\nnative\t" + patch.game + "\t-\t" + patch.source + "\n");
  EXPECT_EQ(got.err.rfind("corvane: " + steam.home +
                              "/.config/heroic/gog_store/installed.json "
                              "is damaged: ",
                          0),
            0u)
      << got.err;
  // The windows and --game take the first.
  const Outcome maps = RunAt({"list", "--game", "Maps"}, steam.home, t / "scratch");
  EXPECT_EQ(maps.out, kGameMaps);
}

TEST(Installs, NoneIsAFailureAndOtherOptionsAreRefused) {
  TempFolder t;
  const GameHome home = MakeGameHome(GameHomeKind::Nothing, t.path());
  fs::create_directories(t / "scratch");
  const Outcome none = RunAt({"list", "--installs"}, home.home, t / "scratch");
  EXPECT_EQ(none.exit, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "corvane: no game folder found\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", "--installs", "Maps"},
        std::vector<std::string>{"list", "--game", "--installs"},
        std::vector<std::string>{"list", "--installs", "--output", t / "x"}}) {
    const Outcome got = RunAt(args, home.home, t / "scratch");
    EXPECT_EQ(got.exit, 2);
    EXPECT_EQ(got.err.rfind("corvane: --installs takes no other option and no FOLDER\n", 0), 0u)
        << got.err;
  }
}

// A native FOLDER needs no game: nothing of the launchers is opened for it. A drive
// path does need the game's prefix, and --game the game.
TEST(NoGame, ANativeFolderOpensNoLauncherFile) {
  TempFolder t;
  const GameHome home = MakeGameHome(GameHomeKind::PlainWine, t.path());
  fs::create_directories(t / "scratch");
  const auto opensRegistry = [&](const std::vector<std::string>& args) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, (home.home + "/.wine").c_str(), IN_OPEN), 0);
    const Outcome got = RunAt(args, home.home, t / "scratch");
    EXPECT_EQ(got.exit, 0) << got.err;
    bool opened = false;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len && std::string(event->name) == "system.reg") opened = true;
        at += sizeof(inotify_event) + event->len;
      }
    }
    close(watch);
    return opened;
  };
  EXPECT_FALSE(opensRegistry({"list", "--ext", "unr", home.game + "/Maps"}));
  EXPECT_FALSE(opensRegistry({"list", ".wine/drive_c/UnrealTournament/Maps", "."}));
  EXPECT_TRUE(opensRegistry({"list", "C:\\UnrealTournament\\Maps"}));
  EXPECT_TRUE(opensRegistry({"list", "--game", "Maps"}));
}

TEST(NoGame, WithoutFolderSaysSoAndLeavesTheFile) {
  // An empty home, and one with launchers but not the game.
  for (const bool empty : {true, false}) {
    TempFolder t;
    const GameHome home =
        empty ? GameHome{t / "home", {}, {}, {}} : MakeGameHome(GameHomeKind::Nothing, t.path());
    fs::create_directories(home.home);
    fs::create_directories(t / "scratch");
    Write(t / "maps.txt", "old\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", "--ext", "unr", "--output", t / "maps.txt"},
          std::vector<std::string>{"list", "--game", "--output", t / "maps.txt"}}) {
      const Outcome got = RunAt(args, home.home, t / "scratch");
      EXPECT_EQ(got.exit, 1);
      EXPECT_EQ(got.err, "corvane: no game folder found; give a FOLDER\n");
      EXPECT_EQ(got.out, "");
      EXPECT_EQ(Read(t / "maps.txt"), "old\r\n");
    }
    const Outcome inside = RunAt({"list", "--game", "Maps"}, home.home, t / "scratch");
    EXPECT_EQ(inside.exit, 1);
    EXPECT_EQ(inside.err, "corvane: no game folder found; give FOLDERs without --game\n");
    // A FOLDER needs no game.
    const Outcome given = RunAt({"list", t / "scratch"}, home.home, t / "scratch");
    EXPECT_EQ(given.exit, 0) << given.err;
  }
}

// A registry that cannot be read is named, with the reason, before the verdict.
TEST(NoGame, AnUnreadableRegistryIsToldAndTheFileLeftAlone) {
  struct Damage {
    const char* name;
    std::string reg;
    const char* reason;
  };
  for (const Damage& damage :
       {Damage{"cut off", "WINE REGISTRY Version 2\n[Software\\\\A] 1\n\"v\"=hex:01,\\\n",
               "truncated"},
        Damage{"utf16", std::string("\xFF\xFEW\0I\0N\0E\0", 10), "not a Wine registry file"}}) {
    SCOPED_TRACE(damage.name);
    TempFolder t;
    const GameHome home = MakeGameHome(GameHomeKind::PlainWine, t.path());
    // Where no installer puts it, so that only the registry could name it.
    fs::create_directories(home.home + "/.wine/drive_c/Games");
    fs::rename(home.game, home.home + "/.wine/drive_c/Games/UT");
    const std::string reg = home.home + "/.wine/system.reg";
    Write(reg, damage.reg);
    Write(t / "maps.txt", "old\r\n");
    fs::create_directories(t / "scratch");
    const Outcome got =
        RunAt({"list", "--ext", "unr", "--output", t / "maps.txt"}, home.home, t / "scratch");
    EXPECT_EQ(got.exit, 1);
    EXPECT_NE(got.err.find("corvane: " + reg), std::string::npos) << got.err;
    EXPECT_NE(got.err.find(damage.reason), std::string::npos) << got.err;
    EXPECT_NE(got.err.find("\ncorvane: no game folder found; give a FOLDER\n"), std::string::npos)
        << got.err;
    EXPECT_EQ(Read(t / "maps.txt"), "old\r\n");
  }
}

// The lines of `text` that are command lines of corvane.
std::vector<std::string> CommandsIn(const std::string& text, const std::string& prefix) {
  std::vector<std::string> commands;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.starts_with(prefix)) commands.push_back(line);
    start = end + 1;
  }
  return commands;
}

// The fenced shell examples of the README's "Command line" section, as printed.
std::vector<std::string> ReadmeExamples() {
  const std::string readme = Read(CORVANE_README);
  const std::size_t section = readme.find("\n## Command line\n");
  const std::size_t next = readme.find("\n## ", section + 1);
  if (section == std::string::npos) return {};
  // Only the shell blocks: the usage block shows the grammar, not a command.
  std::string blocks;
  const std::string text = readme.substr(section, next - section);
  for (std::size_t open = text.find("```sh\n"); open != std::string::npos;
       open = text.find("```sh\n", open + 1)) {
    const std::size_t close = text.find("```", open + 6);
    blocks += text.substr(open + 6, close - open - 6);
  }
  return CommandsIn(blocks, "corvane list");
}

// The examples of the manual page, with roff's escapes undone.
std::vector<std::string> ManPageExamples() {
  const std::string page = Read(CORVANE_MANPAGE);
  const std::size_t section = page.find("\n.SH EXAMPLES\n");
  const std::size_t next = page.find("\n.SH ", section + 1);
  if (section == std::string::npos) return {};
  std::vector<std::string> commands;
  for (std::string line : CommandsIn(page.substr(section, next - section), ".B corvane list")) {
    line.erase(0, 3);
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\\-", "-"}, {"\\e", "\\"}, {"\\(dq", "\""}, {"\\(aq", "'"}}) {
      for (std::size_t at; (at = line.find(from)) != std::string::npos;)
        line.replace(at, from.size(), to);
    }
    commands.push_back(line);
  }
  return commands;
}

// Runs each example in a shell, in order, as a player would type them: a Wine
// prefix in ~/.wine holding the game, maps in ~/Downloads/maps, textures of their own
// in ./textures. Each must end well and write a list that is not empty.
void RunExamples(const std::vector<std::string>& examples) {
  ASSERT_GE(examples.size(), 3u);
  TempFolder t;
  const GameHome home = MakeGameHome(GameHomeKind::PlainWine, t.path());
  Write(home.home + "/Downloads/maps/DM-Fractal.unr", "");
  Write(home.home + "/project/textures/Mine.utx", "");
  fs::create_directories(t / "bin");
  fs::create_symlink(CORVANE_EXECUTABLE, t / "bin/corvane");
  fs::create_directories(t / "scratch");
  Environment env = HomeOf(home.home);
  env["PATH"] = t / "bin" + ":/usr/bin:/bin";
  const std::string work = home.home + "/project";
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    // The file the example writes: the word after --output, in the project folder.
    const std::size_t named = example.find("--output ");
    const std::string file =
        named == std::string::npos
            ? "maps.txt"
            : example.substr(named + 9, example.find(' ', named + 9) - named - 9);
    const std::string output = work + "/" + file;
    const std::string before = Read(output);
    const Outcome got = Spawn({"/bin/sh", "-c", example}, env, work, t / "scratch");
    EXPECT_EQ(got.exit, 0) << got.err;
    EXPECT_EQ(got.err, "");
    if (named != std::string::npos) {
      EXPECT_EQ(got.out, "");
      const std::string after = Read(output);
      EXPECT_GT(after.size(), before == "<missing>" ? 0 : before.size()) << after;
    } else {
      EXPECT_NE(got.out, "");
    }
  }
  EXPECT_EQ(Read(work + "/maps.txt"), kGameMaps + "DM-Fractal.unr\r\n");
}

TEST(Examples, TheReadmesRunAsPrinted) {
  RunExamples(ReadmeExamples());
}

TEST(Examples, TheManualPagesRunAsPrinted) {
  RunExamples(ManPageExamples());
}

}  // namespace
