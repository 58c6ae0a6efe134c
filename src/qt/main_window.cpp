#include "qt/main_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "qt/art.h"
#include "qt/design_layout.h"
#include "qt/qt_common_dialog.h"
#include "qt/qt_screen.h"
#include "qt/system_colors.h"

namespace corvane::qt {

namespace {

// The background picture is one pixel wider and taller than the client area and is
// drawn unscaled, so its last row and column fall outside.
constexpr QSize kBackgroundSize(576, 360);

}  // namespace

MainWindow::MainWindow(const platform::DriveMap& drives, platform::Lister& lister)
    : ProgramWindow(Qt::Window | Qt::FramelessWindowHint, frmMainDesign()),
      designed_(frmMainDesign(), this, WindowControls::Needs{&drives, &lister, false}),
      list1_(designed_.widget("List1")),
      lblMove_(designed_.widget("lblMove")),
      remove_(static_cast<QAbstractButton*>(designed_.widget("KewlButtons5"))) {
  setWindowIcon(ProgramIcon());
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The background picture is dark: text drawn straight on it ("Move", the box's
  // caption) is light.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, MenuColor());
  setPalette(palette);

  // The box is captioned by the label beside it, its own caption being cut off.
  const std::string_view label = frmMainDesign().control("Label2").caption;
  designed_.widget("Check1")->setAccessibleName(
      QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  list1_->installEventFilter(this);
  lblMove_->installEventFilter(this);

  const WindowControls& c = designed_;
  controls_ = std::unique_ptr<MainControls>(
      new MainControls{c.get<DriveList>("drvList"),   c.get<FolderList>("Dir1"),
                       c.get<FileList>("lstdata"),    c.get<FileList>("filData"),
                       c.get<ListBox>("List1"),       c.get<CheckBox>("Check1"),
                       c.get<Label>("lblExt"),        c.get<Label>("lblMove"),
                       c.get<Label>("Label2"),        c.get<Button>("cmdAdd"),
                       c.get<Button>("cmdCreate"),    c.get<Button>("KewlButtons1"),
                       c.get<Button>("KewlButtons2"), c.get<Button>("KewlButtons3"),
                       c.get<Button>("KewlButtons4"), c.get<Button>("KewlButtons5"),
                       c.get<Button>("KewlButtons6"), c.get<Button>("KewlButtons7"),
                       c.get<CommonDialog>("Com1"),   *this});
  CentreOnScreen();
}

MainWindow::~MainWindow() = default;

QtCommonDialog& MainWindow::saveDialog() {
  return dynamic_cast<QtCommonDialog&>(designed_.get<CommonDialog>("Com1"));
}

float MainWindow::Left() const {
  return static_cast<float>(frameGeometry().x()) * QtScreen::TwipsPerPixel();
}

float MainWindow::Top() const {
  return static_cast<float>(frameGeometry().y()) * QtScreen::TwipsPerPixelVertical();
}

void MainWindow::Move(double left, double top) {
  move(qRound(left / QtScreen::TwipsPerPixel()), qRound(top / QtScreen::TwipsPerPixelVertical()));
}

void MainWindow::paintEvent(QPaintEvent*) {
  if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatioF()) {
    background_ =
        RenderArt(QString::fromLatin1(kBackgroundArt), kBackgroundSize, devicePixelRatioF());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Delete in the chosen list does what "<" does, while "<" can be pressed.
  if (watched == list1_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && remove_->isVisible()) {
    remove_->click();
    return true;
  }
  // A Wayland client cannot place its own window: the compositor moves it instead.
  if (watched == lblMove_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      QGuiApplication::platformName() == QLatin1String("wayland") && windowHandle()) {
    windowHandle()->startSystemMove();
  }
  return ProgramWindow::eventFilter(watched, event);
}

}  // namespace corvane::qt
