// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <iostream>
#include <string_view>
#include <utility>

#include "browse/extension_pattern.h"
#include "cli/list_command.h"
#include "controls/failure.h"
#include "corvane_version.h"

namespace corvane::cli {

namespace {

// The continuation line is indented by "usage: " (7) plus the name plus " list " (6), so
// "[FOLDER...]" lines up under "[--game]": 20 spaces for "corvane".
std::string Usage(const Program& program) {
  const std::string name = program.name;
  return "usage: " + name + " [--help | --version]\n" + std::string(7, ' ') + name +
         " list [--game] [--ext EXT]... [--format FORM] [--append] [--output FILE]\n" +
         std::string(7 + name.size() + 6, ' ') + "[FOLDER...]\n" + std::string(7, ' ') + name +
         " list --installs\n";
}

// Begins with a space because Help puts the program's name right before it, giving "corvane list
// writes ...".
constexpr const char* kListHelp =
    " list writes the names of the files in each FOLDER, one a line, each\n"
    "line ended by CR LF, in the order the program's file lists show them. Names met\n"
    "in an earlier FOLDER are not repeated. FOLDER may be a path of this system or a\n"
    "drive path such as 'C:\\UnrealTournament\\Maps' (quoted, so that the shell keeps\n"
    "its backslashes). Without FOLDER it lists the folder the windows open at; when\n"
    "no game folder is found, it says so and lists nothing.\n"
    "\n"
    "  --game         take each FOLDER inside the game's folder, so that\n"
    "                 corvane list --game --ext unr Maps lists the maps;\n"
    "                 without FOLDER, list the game's folder itself\n"
    "  --ext EXT      only files named *.EXT; several by repeating it or with \";\"\n"
    "                 (--ext \"unr;utx\"); a leading \".\" or \"*.\" is dropped\n"
    "  --format FORM  what each name becomes (the windows always write crlf):\n"
    "                   crlf      the name and CR LF: the list file (the default)\n"
    "                   lf        the name and LF, for shell loops (while read)\n"
    "                   nul       the name and a NUL byte, for xargs -0; names with\n"
    "                             line breaks too\n"
    "                   maps      Maps[0]=DM-Deck16][.unr lines, numbered from 0, CR LF:\n"
    "                             a map rotation for the game's ini; past 32 maps,\n"
    "                             every name is written and a warning says that the\n"
    "                             game reads the first 32\n"
    "                   packages  ServerPackages=Name lines, CR LF: the name without\n"
    "                             its extension, each package once\n"
    "  --output FILE  replace FILE with the list (default: standard output)\n"
    "  --append       add the list to the end of FILE instead; maps continues the\n"
    "                 numbering of FILE's last section\n"
    "  --installs     print every install of the game found instead, one a line:\n"
    "                 kind, folder, Wine prefix (- for none) and the file it was\n"
    "                 read from, separated by tabs; the one used comes first\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "On Linux the game is looked for in $WINEPREFIX when it is set; else in the\n"
    "records of Steam, Lutris, Heroic and Bottles, then in ~/.wine and the launchers'\n"
    "default prefixes, then in the native install folders (see the manual page).\n"
    "\n"
    "Exit status: 0 done, 1 no game folder found, or a folder or the file could not\n"
    "be read or written (FILE is then left as it was, unless the message says that\n"
    "the new list is in place), 2 a command line that could not be read.\n";

// The first paragraph depends on program.windows; the list help follows for both executables.
std::string Help(const Program& program) {
  const std::string name = program.name;
  return "\n" +
         (program.windows ? "Without arguments, " + name + " opens its windows.\n"
                          : name + " is the command line of corvane without its windows.\n") +
         "\n" + name + kListHelp;
}

Request UsageError(std::string error) {
  Request request;
  request.kind = Request::Kind::Usage;
  request.error = std::move(error);
  return request;
}

// "--name=value" or "--name value".
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, std::string& error) {
  // The "=" form applies only when a "=" directly follows the name, as in "--ext=unr"; otherwise
  // the next argument is taken whatever it is, even "--output --append", and i advances so the
  // caller's loop skips it.
  const std::string& arg = args[i];
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  // An empty value is refused in both forms: "--ext=" and "--ext ''".
  if (value->empty()) {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  return true;
}

// The extensions of one --ext: split at ";", blanks around each part and a leading
// "*." or "." dropped, empty parts skipped. A shell user means "*.unr" by ".unr".
bool AddExtensions(const std::string& value, std::vector<std::string>& extensions,
                   std::string& error) {
  const std::size_t before = extensions.size();
  std::size_t start = 0;
  // "<=" lets the empty part after a trailing ";" be visited. Trace "unr; .utx;": parts "unr", "
  // .utx" trimmed to "utx", then "" skipped; start ends at size + 1.
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string_view part = std::string_view(value).substr(start, end - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (part.starts_with("*.")) {
      part.remove_prefix(2);
    } else if (part.starts_with(".")) {
      part.remove_prefix(1);
    }
    if (!part.empty()) extensions.emplace_back(part);
    start = end + 1;
  }
  // Counts only this --ext's additions: "--ext ';*.'" adds nothing and fails even when an earlier
  // --ext added some.
  if (extensions.size() == before) {
    error = "option --ext names no extension: " + value;
    return false;
  }
  return true;
}

// A path that stands on its own: "/x", "\\x", "C:..." cannot lie inside a folder.
bool IsRootedPath(const std::string& path) {
  // Only ASCII letters count as drive letters; "Maps" and "./Maps" are not rooted.
  return path.starts_with("/") || path.starts_with("\\") ||
         (path.size() >= 2 && path[1] == ':' &&
          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')));
}

bool ParseForm(const std::string& value, ListForm& form, std::string& error) {
  static constexpr std::pair<std::string_view, ListForm> kForms[] = {
      {"crlf", ListForm::CrLf},
      {"lf", ListForm::Lf},
      {"nul", ListForm::Nul},
      {"maps", ListForm::Maps},
      {"packages", ListForm::ServerPackages}};
  // Names match exactly, case counting: "CRLF" is refused.
  for (const auto& [name, known] : kForms) {
    if (value == name) {
      form = known;
      return true;
    }
  }
  error = "option --format takes crlf, lf, nul, maps or packages, not " + value;
  return false;
}

bool IsOption(const std::string& arg, std::string_view name) {
  // The character after the name must be "=", so "--extra" is not taken for "--ext".
  return arg == name ||
         (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

Request ParseList(const std::vector<std::string>& args) {
  Request request;
  request.kind = Request::Kind::List;
  ListRequest& list = request.list;
  bool optionsEnd = false;
  // Starts at 1 because args[0] is "list".
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    // A lone "-" is a folder, and after "--" every argument is one, even those starting with "-".
    if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
      list.folders.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (IsOption(arg, "--ext")) {
      std::optional<std::string> value;
      if (!TakeValue(args, i, "--ext", value, error) ||
          !AddExtensions(*value, list.extensions, error)) {
        return UsageError(error);
      }
    } else if (IsOption(arg, "--format")) {
      std::optional<std::string> value;
      if (!TakeValue(args, i, "--format", value, error) || !ParseForm(*value, list.form, error)) {
        return UsageError(error);
      }
    } else if (arg == "--game") {
      list.game = true;
    } else if (IsOption(arg, "--output")) {
      if (!TakeValue(args, i, "--output", list.output, error)) return UsageError(error);
    } else if (arg == "--append") {
      list.append = true;
    } else if (arg == "--installs") {
      list.installs = true;
    } else if (arg == "--help" || arg == "-h") {
      // Help stops parsing at once, so later errors in the line are not reported.
      request.kind = Request::Kind::Help;
      return request;
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  // These checks run after the loop, so the order of the options does not matter; --format is not
  // checked against --installs.
  if (list.installs && (list.game || list.append || list.output || !list.extensions.empty() ||
                        !list.folders.empty())) {
    return UsageError("--installs takes no other option and no FOLDER");
  }
  if (list.append && !list.output) return UsageError("--append needs --output FILE");
  if (list.game) {
    for (const std::string& folder : list.folders) {
      // A rooted FOLDER would not lie inside the game's folder, so --game refuses it.
      if (IsRootedPath(folder)) {
        return UsageError("with --game, FOLDER is a folder inside the game's folder, not " +
                          folder);
      }
    }
  }
  return request;
}

}  // namespace

std::string PatternOf(const std::vector<std::string>& extensions) {
  // {"unr", "utx"} gives "*.unr;*.utx"; no extension means every file.
  if (extensions.empty()) return "*.*";
  std::string pattern;
  for (const std::string& extension : extensions) {
    if (!pattern.empty()) pattern += ';';
    pattern += ExtensionPattern(extension);
  }
  return pattern;
}

Request Parse(const std::vector<std::string>& args) {
  Request request;
  // No arguments leave the default kind, the windows.
  if (args.empty()) return request;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    request.kind = Request::Kind::Help;
  } else if (first == "--version") {
    request.kind = Request::Kind::Version;
  } else if (first == "list") {
    return ParseList(args);
  } else if (first.starts_with("--")) {
    return UsageError("unknown option " + first);
  } else if (!first.starts_with("-")) {
    return UsageError("unknown command " + first);
  }
  // Any other single-dash argument is the toolkit's own (-platform, -style, ...).
  if (request.kind == Request::Kind::Windows) return request;
  if (args.size() > 1) return UsageError("unexpected argument " + args[1]);
  return request;
}

bool WantsCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  // Only the first argument is read, so "list" followed by a bad option still runs the command
  // line, and Main reports the error there.
  if (argc > 1) args.emplace_back(argv[1]);
  return Parse(args).kind != Request::Kind::Windows;
}

int Main(int argc, char** argv, const Program& program) {
  // argv[0], the program's name, is skipped.
  const Request request = Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (request.kind) {
    case Request::Kind::Help:
      std::cout << Usage(program) << Help(program) << std::flush;
      // The status comes from the stream after the flush: a failed write to standard output gives
      // 1.
      return std::cout ? 0 : kExitFailure;
    case Request::Kind::Version:
      std::cout << program.name << " " CORVANE_VERSION "\n" << std::flush;
      return std::cout ? 0 : kExitFailure;
    case Request::Kind::List:
      return RunListOnSystem(request.list, std::cerr);
    case Request::Kind::Usage:
      // The error can hold the user's own text, so it is escaped before being printed.
      std::cerr << "corvane: " << EscapedName(request.error) << "\n" << Usage(program);
      return kExitUsage;
    case Request::Kind::Windows:
      // The command line alone has no windows to open: arguments of the toolkit's
      // kind are unknown to it.
      if (argc > 1) std::cerr << "corvane: unknown option " << EscapedName(argv[1]) << "\n";
      break;
  }
  std::cerr << Usage(program);
  return kExitUsage;
}

}  // namespace corvane::cli
