// The smallest Qt Widgets program that shows one window, ending once it has painted:
// the yardstick for Corvane's start (see bench/start-times.sh).
#include <QApplication>
#include <QTimer>
#include <QWidget>

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QApplication::quit); }
};

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Window window;
  window.resize(357, 308);
  window.show();
  return QApplication::exec();
}
