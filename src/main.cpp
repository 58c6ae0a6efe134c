#include <QApplication>

#include "platform/system_services.h"
#include "qt/system_program.h"

int main(int argc, char* argv[]) {
  corvane::platform::IgnoreBrokenPipes();
  QApplication application(argc, argv);
  corvane::qt::SetUpApplication();
  corvane::qt::SystemProgram program;
  program.app.Start();
  return QApplication::exec();
}
