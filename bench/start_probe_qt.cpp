// Starts Corvane as its main does and ends at a chosen moment, for whole-process
// timings (see bench/start-times.sh):
//   start_probe_qt splash   ends once the splash window has painted;
//   start_probe_qt main     then presses the splash and ends once the main window has
//                           painted, printing the press-to-painted time in ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "qt/main_window.h"
#include "qt/splash_window.h"
#include "qt/system_program.h"

namespace {

// Runs once, after the watched widget's first paint has been handled.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget* widget, std::function<void()> then) : then_(std::move(then)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, then_);
      then_ = nullptr;
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool toMain = argc > 1 && std::strcmp(argv[1], "main") == 0;
  QApplication application(argc, argv);
  corvane::qt::SetUpApplication();
  corvane::qt::SystemProgram program;
  auto& windows = program.windows;
  program.app.Start();

  std::unique_ptr<AfterFirstPaint> onMain;
  QElapsedTimer sincePress;
  AfterFirstPaint onSplash(windows.splash(), [&] {
    if (!toMain) {
      QApplication::quit();
      return;
    }
    QWidget* splash = windows.splash();
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, splash->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    sincePress.start();
    QApplication::sendEvent(splash, &press);
    onMain = std::make_unique<AfterFirstPaint>(windows.main(), [&] {
      std::fprintf(stderr, "press to main window painted: %.2f ms, %d files listed\n",
                   static_cast<double>(sincePress.nsecsElapsed()) / 1e6,
                   windows.main()->controls().lstdata.ListCount());
      QApplication::quit();
    });
  });
  return QApplication::exec();
}
