// SPDX-License-Identifier: MIT
#include <QApplication>

#include "cli/command_line.h"
#include "platform/system_list_files.h"
#include "platform/system_services.h"
#include "qt/system_program.h"

int main(int argc, char* argv[]) {
  // A reader that goes away, or a file size limit, is a failed write to report, not a
  // silent end that loses the chosen list.
  corvane::platform::IgnoreWriteSignals();
  // Scripts run on machines without a display: the command line never starts the
  // toolkit.
  if (corvane::cli::WantsCommandLine(argc, argv)) return corvane::cli::Main(argc, argv);
  QApplication application(argc, argv);
  corvane::qt::SetUpApplication();
  corvane::qt::SystemProgram program;
  program.app.Start();
  return QApplication::exec();
}
