// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/list_form.h"

namespace corvane::cli {

// What a command line asks for, read without touching the system.
struct ListRequest {
  // --ext, each given and each part of a ";"-separated one, without a leading "." or
  // "*.": {"unr", "utx"} for --ext "unr;utx" or --ext .unr --ext utx. None: every file.
  std::vector<std::string> extensions;
  bool game = false;                  // --game: FOLDERs inside the game's folder
  bool append = false;                // --append
  std::optional<std::string> output;  // --output; standard output without it
  ListForm form = ListForm::CrLf;     // --format
  std::vector<std::string> folders;   // none: the start folder, or with --game the game's
  // --installs: print every install of the game found, the chosen one first, instead
  // of a list.
  bool installs = false;
};

// The file pattern of the extensions: "*.unr;*.utx"; "*.*" for none.
std::string PatternOf(const std::vector<std::string>& extensions);

struct Request {
  enum class Kind { Windows, Help, Version, List, Usage };
  Kind kind = Kind::Windows;
  ListRequest list;
  std::string error;  // for Usage: what was wrong
};

// Reads the arguments after the program's name. No arguments, or a first one of the
// single-dash kind the toolkit takes (-platform, -style, ...), is the windows.
Request Parse(const std::vector<std::string>& args);

// Whether main() should run the command line instead of opening windows.
bool WantsCommandLine(int argc, char** argv);

// The executable that runs the command line: the program with its windows, or the
// command line alone, built from the same sources for systems without a display.
struct Program {
  const char* name;  // as the user types it, in usage and version
  bool windows;      // whether no arguments open the windows
};
inline constexpr Program kWithWindows{"corvane", true};
inline constexpr Program kCommandLineOnly{"corvane-cli", false};

// Runs the command line over this system's services: usage, version, or writes a
// list. Gives the process's exit code: 0 done, 1 a failure of the system (the
// folder, the target, a name), 2 a command line that could not be read (for the
// command line alone, no arguments too).
int Main(int argc, char** argv, const Program& program = kWithWindows);

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace corvane::cli
