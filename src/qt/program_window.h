#pragma once

#include <QWidget>
#include <functional>

namespace corvane::qt {

// What the program's four windows share: a close request from outside the program
// (a close box, the desktop's close command) is reported, and placing the window
// when it is created.
class ProgramWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ProgramWindow(Qt::WindowFlags flags);

  // Called when the window was closed from outside; the program never closes its
  // windows that way, it hides and deletes them.
  std::function<void()> closedFromOutside;

  void CentreOnScreen();
  // Centres the window over another one, or on the screen without one.
  void CentreOver(const QWidget* owner);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace corvane::qt
