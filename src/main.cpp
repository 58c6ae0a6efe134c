#include <QApplication>

#include "qt/system_program.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  corvane::qt::SetUpApplication();
  corvane::qt::SystemProgram program;
  program.app.Start();
  return QApplication::exec();
}
