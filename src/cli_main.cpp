// SPDX-License-Identifier: MIT
// corvane-cli: the command line alone, for servers and scripts on systems without a
// display. The same sources as `corvane list`, with no toolkit linked at all.
#include "cli/command_line.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"

int main(int argc, char* argv[]) {
  corvane::platform::IgnoreWriteSignals();
  return corvane::cli::Main(argc, argv, corvane::cli::kCommandLineOnly);
}
