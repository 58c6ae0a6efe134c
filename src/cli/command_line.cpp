// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <iostream>
#include <string_view>

#include "cli/list_command.h"
#include "corvane_version.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane [--help | --version]\n"
    "       corvane list [--ext EXT] [--append] [--output FILE] [FOLDER...]\n";

constexpr const char* kHelp =
    "\n"
    "Without arguments, corvane opens its windows.\n"
    "\n"
    "corvane list writes the names of the files in each FOLDER, one a line, each\n"
    "line ended by CR LF, in the order the program's file lists show them. Names met\n"
    "in an earlier FOLDER are not repeated. Without FOLDER it lists the folder the\n"
    "windows open at. FOLDER may be a path of this system or a drive path such as\n"
    "C:\\UnrealTournament\\Maps.\n"
    "\n"
    "  --ext EXT      only files matching *.EXT (several: --ext \"unr;utx\")\n"
    "  --output FILE  replace FILE with the list (default: standard output)\n"
    "  --append       add the list to the end of FILE instead\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 done, 1 a folder or the file could not be read or written\n"
    "(FILE is then left as it was, unless the message says that the new list is in\n"
    "place), 2 a command line that could not be read.\n";

constexpr const char* kVersion = "corvane " CORVANE_VERSION "\n";

Request UsageError(std::string error) {
  Request request;
  request.kind = Request::Kind::Usage;
  request.error = std::move(error);
  return request;
}

// "--name=value" or "--name value".
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, std::string& error) {
  const std::string& arg = args[i];
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  if (value->empty()) {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  return true;
}

bool IsOption(const std::string& arg, std::string_view name) {
  return arg == name ||
         (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

Request ParseList(const std::vector<std::string>& args) {
  Request request;
  request.kind = Request::Kind::List;
  ListRequest& list = request.list;
  bool optionsEnd = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
      list.folders.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (IsOption(arg, "--ext")) {
      if (!TakeValue(args, i, "--ext", list.extension, error)) return UsageError(error);
    } else if (IsOption(arg, "--output")) {
      if (!TakeValue(args, i, "--output", list.output, error)) return UsageError(error);
    } else if (arg == "--append") {
      list.append = true;
    } else if (arg == "--help" || arg == "-h") {
      request.kind = Request::Kind::Help;
      return request;
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (list.append && !list.output) return UsageError("--append needs --output FILE");
  return request;
}

}  // namespace

Request Parse(const std::vector<std::string>& args) {
  Request request;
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
  if (argc > 1) args.emplace_back(argv[1]);
  return Parse(args).kind != Request::Kind::Windows;
}

int Main(int argc, char** argv) {
  const Request request = Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (request.kind) {
    case Request::Kind::Help:
      std::cout << kUsage << kHelp << std::flush;
      return std::cout ? 0 : kExitFailure;
    case Request::Kind::Version:
      std::cout << kVersion << std::flush;
      return std::cout ? 0 : kExitFailure;
    case Request::Kind::List:
      return RunListOnSystem(request.list, std::cerr);
    case Request::Kind::Usage:
      std::cerr << "corvane: " << request.error << "\n" << kUsage;
      return kExitUsage;
    case Request::Kind::Windows:
      break;
  }
  std::cerr << kUsage;
  return kExitUsage;
}

}  // namespace corvane::cli
