// SPDX-License-Identifier: MIT
// Starts Corvane as its main does and ends at a chosen moment, for whole-process
// timings (see bench/start-times.sh):
//   start_probe_qt splash   ends once the splash window has painted;
//   start_probe_qt main     then presses the splash and ends once the main window has
//                           painted, printing the press-to-painted time and the time
//                           from the start in ms, and the folder it opened at.
#include <time.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/system_program.h"

namespace {

// Milliseconds since the launcher's clock reading in PROBE_T0_NS (realtime
// nanoseconds, taken just before the process started); negative without it.
double SinceStartMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long t0 = std::atoll(qgetenv("PROBE_T0_NS").constData());
  const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
  return t0 > 0 ? static_cast<double>(ns - t0) / 1e6 : -1;
}

// Prints the time since the start, then ends at once: what the toolkit does when it
// tears down is no part of starting.
[[noreturn]] void ReportAndExit(const char* what) {
  if (const double ms = SinceStartMs(); ms >= 0) std::fprintf(stderr, "%s: %.2f ms\n", what, ms);
  std::fflush(stderr);
  std::_Exit(0);
}

// Runs once, after the first paint of a window has been handled. Watches the whole
// application, since a window may paint inside the call that shows it.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(std::function<QWidget*()> window, std::function<void()> then)
      : window_(std::move(window)), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }
  ~AfterFirstPaint() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_ && watched == window_()) {
      QTimer::singleShot(0, then_);
      then_ = nullptr;
    }
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  std::function<void()> then_;
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool toMain = argc > 1 && std::strcmp(argv[1], "main") == 0;
  QApplication application(argc, argv);
  corvane::qt::SetUpApplication();
  corvane::qt::SystemProgram program;
  auto& windows = program.windows;

  std::unique_ptr<AfterFirstPaint> onMain;
  QElapsedTimer sincePress;
  AfterFirstPaint onSplash(
      [&]() -> QWidget* { return windows.splash(); },
      [&] {
        if (!toMain) ReportAndExit("start to splash painted");
        QWidget* splash = windows.splash();
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, splash->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        onMain = std::make_unique<AfterFirstPaint>(
            [&]() -> QWidget* { return windows.main(); },
            [&] {
              std::fprintf(stderr, "press to main window painted: %.2f ms, %d files listed\n",
                           static_cast<double>(sincePress.nsecsElapsed()) / 1e6,
                           windows.main()->controls().lstdata.ListCount());
              std::fprintf(stderr, "start to main window painted: %.2f ms, at %s\n", SinceStartMs(),
                           windows.main()->controls().Dir1.Path().c_str());
              QApplication::quit();
            });
        sincePress.start();
        QApplication::sendEvent(splash, &press);
      });
  program.app.Start();
  return QApplication::exec();
}
