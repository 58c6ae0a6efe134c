// SPDX-License-Identifier: MIT
// The command line as scripts meet it: the real executable started as a child
// process, with no display, over real temporary folders and a Wine prefix made here.
#include <fcntl.h>
#include <spawn.h>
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
#include "platform/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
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

// Runs the program with no display and the given Wine prefix, standing in a folder.
// `shell`, when given, is run by the shell first, as a script would before the
// program takes over the process ("ulimit -f 100;", "printf head;").
Outcome RunProgram(const std::vector<std::string>& args, const std::string& prefix,
                   const std::string& folder, const std::string& scratch,
                   const std::string& shell = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
        name == "WINEPREFIX") {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("WINEPREFIX=" + prefix);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv = {CORVANE_EXECUTABLE};
  if (!shell.empty()) argv = {"/bin/sh", "-c", shell + " exec \"$@\"", "sh", CORVANE_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (auto& a : argv) argp.push_back(a.data());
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
  Write(prefix + "/drive_c/UnrealTournament/Maps/CTF-Face.unr", "");
  Write(prefix + "/drive_c/root.unr", "");
  fs::create_directories(prefix + "/dosdevices");
  fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
  Write(prefix + "/system.reg", SystemReg(c.driveC));
  if (!c.before.empty()) Write(t / "out.txt", c.before);
  fs::create_directories(t / "scratch");

  const auto expand = [&](std::string text) {
    for (std::size_t at; (at = text.find("{t}")) != std::string::npos;) {
      text.replace(at, 3, t.path());
    }
    return text;
  };
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(expand(arg));
  const Outcome got = RunProgram(args, prefix, prefix + "/drive_c", t / "scratch");

  EXPECT_EQ(got.exit, c.exit) << got.err;
  if (c.out != "*") {
    EXPECT_EQ(got.out, c.out);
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

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{"Version", {"--version"}, 0, "corvane " CORVANE_VERSION "\n", "", "old\r\n"},
        Case{"Help", {"--help"}, 0, "*", "", "old\r\n"},
        Case{"ExtensionToStandardOutput",
             {"list", "--ext", "unr", "{t}/d1"},
             0,
             kMaps,
             "",
             "old\r\n"},
        Case{"EveryFileWithoutExtension", {"list", "{t}/d1"}, 0, kAll, "", "old\r\n"},
        // As the extension dialog makes it: "*." and the text as typed.
        Case{"ExtensionListAsTyped",
             {"list", "--ext=unr;notes.txt", "{t}/d1"},
             0,
             kMaps + "notes.txt\r\n",
             "",
             "old\r\n"},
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
        Case{"DrivePath",
             {"list", "C:\\UnrealTournament\\Maps"},
             0,
             "CTF-Face.unr\r\n",
             "",
             "old\r\n"},
        Case{"UnmappedDrive", {"list", "Q:\\Maps"}, 1, "", "Q:\\Maps", "old\r\n"},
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

// --output /dev/stdout writes where standard output stands, as cat would: after what
// the script wrote before into the same file, not over it.
TEST(CommandLineLimits, OutputToStandardOutputWritesWhereItStands) {
  TempFolder t;
  Write(t / "maps/a.unr", "");
  fs::create_directories(t / "scratch");
  for (const char* path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(path);
    const Outcome got = RunProgram({"list", "--output", path, t / "maps"}, t / "prefix", t.path(),
                                   t / "scratch", "printf 'head\\r\\n';");
    EXPECT_EQ(got.exit, 0) << got.err;
    EXPECT_EQ(got.out, "head\r\na.unr\r\n");
  }
}

}  // namespace
