// SPDX-License-Identifier: MIT
// The smallest Qt Widgets program that shows one window: the yardstick for Corvane's
// start (see bench/start-times.sh). Prints the time since PROBE_T0_NS (realtime
// nanoseconds taken by the launcher) once the window has painted, then ends at once.
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QTimer::singleShot(0, [] {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      const long long t0 = std::atoll(qgetenv("PROBE_T0_NS").constData());
      const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
      if (t0 > 0)
        std::fprintf(stderr, "window painted: %.2f ms\n", static_cast<double>(ns - t0) / 1e6);
      std::fflush(stderr);
      std::_Exit(0);
    });
  }
};

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Window window;
  window.resize(357, 308);
  window.show();
  return QApplication::exec();
}
